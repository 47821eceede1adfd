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

// Raised by the audio player when its device cannot be opened.
class EMCIDeviceError : public Exception
{
public:
    using Exception::Exception;
};

// Raised by the window builder for a window description that contradicts itself.
class EDesignError : public Exception
{
public:
    using Exception::Exception;
};
