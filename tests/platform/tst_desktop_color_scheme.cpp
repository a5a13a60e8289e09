// The desktop's light or dark preference as a stand-in settings portal on the test's own
// session bus announces it: read when the watcher is made or a portal appears, followed on
// every announcement, and no preference wherever the portal has none to give.
#include "common/SettingsPortal.h"

#include "platform/DesktopColorScheme.h"

#include <QSignalSpy>
#include <QtTest>

using platform::DesktopColorScheme;
using Preference = DesktopColorScheme::Preference;

class DesktopColorSchemeTest : public QObject {
    Q_OBJECT

private slots:
    // First, so that nothing else has set up the types its announcements carry.
    void followsAnnouncementsAndAPortalThatComesLater()
    {
        DesktopColorScheme scheme;
        QSignalSpy read(&scheme, &DesktopColorScheme::readFinished);
        QVERIFY(read.wait());
        QSignalSpy changed(&scheme, &DesktopColorScheme::preferenceChanged);

        // The desktop's portal starts after the program: it is asked at once.
        SettingsPortal portal;
        QVERIFY(portal.start({"--color-scheme", "1"}));
        QTRY_COMPARE(scheme.preference(), Preference::Dark);
        QCOMPARE(changed.count(), 1);

        portal.announce(2);
        QTRY_COMPARE(scheme.preference(), Preference::Light);
        portal.announce(0);
        QTRY_COMPARE(scheme.preference(), Preference::NoPreference);
        portal.announce(1);
        QTRY_COMPARE(scheme.preference(), Preference::Dark);
        QCOMPARE(changed.count(), 4);
    }

    void readsWhatThePortalHolds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Preference>("preference");
        QTest::newRow("dark") << QStringList{"--color-scheme", "1"} << Preference::Dark;
        QTest::newRow("light") << QStringList{"--color-scheme", "2"} << Preference::Light;
        QTest::newRow("no preference") << QStringList{"--color-scheme", "0"} << Preference::NoPreference;
        QTest::newRow("a value it does not define") << QStringList{"--color-scheme", "7"} << Preference::NoPreference;
        QTest::newRow("a desktop without the key")
            << QStringList{"--color-scheme", "1", "--unknown-key"} << Preference::NoPreference;
    }

    void readsWhatThePortalHolds()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Preference, preference);
        SettingsPortal portal;
        QVERIFY(portal.start(arguments));
        DesktopColorScheme scheme;
        QSignalSpy read(&scheme, &DesktopColorScheme::readFinished);
        QVERIFY(read.wait());
        QCOMPARE(scheme.preference(), preference);
    }

    void withoutAPortalThereIsNoPreference()
    {
        DesktopColorScheme scheme;
        QSignalSpy read(&scheme, &DesktopColorScheme::readFinished);
        QVERIFY(read.wait());
        QCOMPARE(scheme.preference(), Preference::NoPreference);
    }

    void valueForms_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Preference>("preference");
        QTest::newRow("unsigned 1") << QVariant::fromValue(1u) << Preference::Dark;
        QTest::newRow("signed 2") << QVariant::fromValue(2) << Preference::Light;
        QTest::newRow("a text") << QVariant(QStringLiteral("1")) << Preference::NoPreference;
        QTest::newRow("a fraction") << QVariant(1.0) << Preference::NoPreference;
        QTest::newRow("nothing") << QVariant() << Preference::NoPreference;
    }

    void valueForms()
    {
        QFETCH(QVariant, value);
        QFETCH(Preference, preference);
        QCOMPARE(DesktopColorScheme::preferenceFromValue(value), preference);
    }
};

QTEST_GUILESS_MAIN(DesktopColorSchemeTest)
#include "tst_desktop_color_scheme.moc"
