#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Base of every error the program raises. Errors are exceptions: a handler that meets one
// stops, and the application's central error display shows the message.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
