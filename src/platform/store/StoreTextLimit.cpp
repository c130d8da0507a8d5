/*
 * Works out how many bytes of UTF-8 one text may take in a store, finds where a text passes such a
 * length, and hands over the context's list of cut texts, leaving it empty.
 */
#include "platform/store/StoreTextLimit.h"

#include "platform/store/ObjectContextPrivate.h"

#include <algorithm>
#include <utility>

qint64 StoreTextLimit::maxTextBytes(const ObjectContext& context)
{
    const qint64 limit = ObjectContext::Private::of(context)->db.lengthLimit();
    // The rest of the row (its other columns, the record's header) must fit beside the text.
    return limit - std::min<qint64>(limit / 16, 1 << 20);
}

qsizetype StoreTextLimit::charactersWithin(QStringView text, qint64 maxBytes)
{
    qint64 bytes = 0;
    const qsizetype n = text.size();
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = text[k].unicode();
        const bool pair = QChar::isHighSurrogate(c) && k + 1 < n && QChar::isLowSurrogate(text[k + 1].unicode());
        // A lone surrogate counts 3 bytes, like the replacement character. With maxBytes 5, an
        // "a", an "é" and a pair need 1 + 2 + 4, so the answer is 2.
        const int size = c < 0x80 ? 1 : c < 0x800 ? 2 : pair ? 4 : 3;
        if (bytes + size > maxBytes)
            return k;
        bytes += size;
        if (pair)
            ++k;
    }
    return n;
}

std::vector<StoreTextLimit::CutText> StoreTextLimit::takeCutTexts(ObjectContext& context)
{
    return std::exchange(ObjectContext::Private::of(context)->cutTexts, {});
}
