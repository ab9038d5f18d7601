/*
 * Converts between Qt's UTF-16 strings and the list's UTF-8 bytes, so that a surrogate without its
 * partner survives the trip instead of becoming a replacement character. Both directions first
 * test for such a unit and hand ordinary text to Qt whole. Otherwise they convert the runs between
 * lone surrogates through Qt and each lone unit by hand.
 */
#include "datalist/ListText.h"

#include <cstring>

namespace {

// For a surrogate the first byte comes out as 0xED: 0xD800 gives ED A0 80, 0xDFFF gives ED BF BF.
void AppendThreeBytes(std::string& out, char16_t unit)
{
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
}

// A kept lone surrogate: 0xED followed by 0xA0..0xBF.
bool HoldsLoneSurrogate(std::string_view bytes)
{
    // The second byte decides, since U+D000 to U+D7FF also start with 0xED but go on with
    // 0x80..0x9F.
    for (std::size_t i = bytes.find('\xED'); i != std::string_view::npos; i = bytes.find('\xED', i + 1))
        if (i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0xA0)
            return true;
    return false;
}

}  // namespace

std::string ListBytes(QStringView text)
{
    if (text.isValidUtf16()) {
        const QByteArray utf8 = text.toUtf8();
        return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()) * 3);
    qsizetype start = 0;  // of the run of well-formed text not yet written
    const auto flush = [&](qsizetype end) { out += text.mid(start, end - start).toUtf8().toStdString(); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // A proper pair stays in the run, so Qt writes it as one four-byte character.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (!QChar::isSurrogate(u))
            continue;
        flush(i);
        AppendThreeBytes(out, u);
        start = i + 1;
    }
    flush(text.size());
    return out;
}

QString ListText(std::string_view bytes)
{
    if (!HoldsLoneSurrogate(bytes))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t start = 0;
    const auto flush
        = [&](std::size_t end) { out += QString::fromUtf8(bytes.data() + start, static_cast<qsizetype>(end - start)); };
    // An 0xED sequence cut short at the end is left to the last flush.
    for (std::size_t i = 0; i + 2 < bytes.size(); ++i) {
        if (bytes[i] != '\xED' || static_cast<unsigned char>(bytes[i + 1]) < 0xA0)
            continue;
        flush(i);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]), b2 = static_cast<unsigned char>(bytes[i + 2]);
        // ED A0 80: 0x20 shifted by six is 0x800, which with 0xD000 gives 0xD800 back.
        out += QChar(static_cast<char16_t>(0xD000 | ((b1 & 0x3F) << 6) | (b2 & 0x3F)));
        i += 2;
        start = i + 1;
    }
    flush(bytes.size());
    return out;
}
