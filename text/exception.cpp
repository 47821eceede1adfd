#include "text/exception.h"

Exception::Exception(QString message, QString detail)
    : m_message(std::move(message)), m_detail(std::move(detail)), m_what(m_message.toUtf8())
{}
