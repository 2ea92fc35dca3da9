/*
 * Decodes UTF-8 bytes into QString with Qt's QStringDecoder. Each call makes a new stateless
 * decoder, so nothing carries over between calls, and ConvertInitialBom keeps a leading U+FEFF as
 * a character.
 */
#include "utf8text.h"

#include <QStringDecoder>

namespace korvix {

namespace {

QStringDecoder utf8Decoder()
{
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                    QStringDecoder::Flag::ConvertInitialBom);
}

QByteArrayView view(std::string_view bytes)
{
    return QByteArrayView(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

QString textFromUtf8(std::string_view bytes)
{
    QStringDecoder decoder = utf8Decoder();
    return decoder(view(bytes));
}

std::optional<QString> textIfUtf8(std::string_view bytes)
{
    QStringDecoder decoder = utf8Decoder();
    QString text = decoder(view(bytes));
    // The error flag is read after the whole input has been decoded.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isUtf8(std::string_view bytes)
{
    return textIfUtf8(bytes).has_value();
}

} // namespace korvix
