#include "system/codepages.h"

#include <iconv.h>

#include <memory>

std::optional<QString> decodeWithSystem(const char *encoding, QByteArrayView bytes)
{
    const iconv_t open = iconv_open("UTF-16LE", encoding);
    if (open == iconv_t(-1))
        return std::nullopt;
    std::unique_ptr<void, int (*)(iconv_t)> converting(open, iconv_close);
    // No encoding here gives more than one UTF-16 unit for a byte.
    QString text(bytes.size() + 2, Qt::Uninitialized);
    char *from = const_cast<char *>(bytes.data());
    size_t left = size_t(bytes.size());
    char *to = reinterpret_cast<char *>(text.data());
    size_t room = size_t(text.size()) * 2;
    if (iconv(open, &from, &left, &to, &room) == size_t(-1) || left != 0)
        return std::nullopt;
    text.truncate((to - reinterpret_cast<char *>(text.data())) / 2);
    return text;
}
