#pragma once

#include <QString>

#include <stdexcept>

// An error of the core layer with a readable description. Thrown inside the core and caught
// at its edges (a background task, a view-model), never across a Qt slot or thread.
class QuellboxError : public std::runtime_error {
public:
    explicit QuellboxError(const QString &description)
        : std::runtime_error(description.toStdString()), m_description(description)
    {
    }
    QString description() const { return m_description; }

private:
    QString m_description;
};

// What any error says: a QuellboxError's own description, else what the standard error tells.
inline QString describeError(const std::exception &error)
{
    const auto *described = dynamic_cast<const QuellboxError *>(&error);
    return described ? described->description() : QString::fromUtf8(error.what());
}
