#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Base of every error the program raises. Errors are exceptions: a handler that meets one
// stops, and the application's central error display shows the message.
class Exception : public std::exception
{
public:
    explicit Exception(QString message, QString detail = {});

    const QString &message() const { return m_message; }
    // More of why, which the error display offers under the message; empty when there is none.
    const QString &detail() const { return m_detail; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QString m_detail;
    QByteArray m_what;
};
