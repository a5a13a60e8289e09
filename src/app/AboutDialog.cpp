/*
 * Builds a fixed-size dialog that stacks the program icon, the bold name and a selectable version
 * line above a Close button. The dialog's width comes from a layout strut sized by
 * minimumWidthForTitle, which estimates from the window title's advance how wide a title bar needs
 * to be.
 */
#include "app/AboutDialog.h"

#include "platform/ProgramIcons.h"

#include "BuildInfo.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("About Quellbox"));
    setObjectName(QStringLiteral("aboutDialog"));

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setPixmap(platform::ProgramIcons::applicationIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);

    auto *name = new QLabel(QStringLiteral("Quellbox"), this);
    name->setObjectName(QStringLiteral("aboutName"));
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setPixelSize(16);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);

    auto *version = new QLabel(versionText(), this);
    version->setObjectName(QStringLiteral("aboutVersion"));
    version->setAlignment(Qt::AlignCenter);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 16);
    layout->setSpacing(8);
    layout->addWidget(icon);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // In a vertical layout a strut sets a minimum width. SetFixedSize then pins the dialog to its
    // size hint, so the user cannot resize it.
    layout->addStrut(minimumWidthForTitle());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int AboutDialog::minimumWidthForTitle() const
{
    // The window manager draws the title in a font of its own, beside its buttons: allow for
    // a bold font a quarter larger than ours and four buttons, so the title is never cut.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int title = QFontMetrics(titleFont).horizontalAdvance(windowTitle());
    // Suppose the title advance is 120 px: 150 + 112 + 32 = 294, so the floor of 320 wins. An
    // advance of 200 px gives 250 + 144 = 394.
    return std::max(kMinimumWidth, title * 5 / 4 + 4 * 28 + 2 * 16);
}

QString AboutDialog::versionText()
{
    // One arg() call fills %1 and %2 in a single pass, so a version string containing "%2" is not
    // substituted again.
    return tr("Version %1 (%2)")
        .arg(QString::fromLatin1(platform::buildinfo::kVersion), QString::fromLatin1(platform::buildinfo::kBuild));
}
