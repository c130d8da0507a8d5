#pragma once

#include "platform/Localizer.h"

#include <QHash>
#include <QString>

#include <deque>

// The "Localizable" text of a key that the page writers name by a string literal, looked up once: a run asks for the
// same few dozen words (labels, class names, folder words) hundreds of thousands of times.
//
// Callers keep the reference for as long as they like (a page writer passes several to one QString::arg), so the
// texts live in storage that never moves and is never freed: a deque grows without moving what it holds, and a
// change of language only starts a new index, leaving the old texts where they are (a few dozen per language).
inline const QString& htmlWord(const char* key)
{
    struct Cache {
        int generation = -1;
        QHash<const char*, const QString*> index;
        std::deque<QString> words;
    };
    thread_local Cache cache;
    if (cache.generation != Localizer::generation()) {
        cache.index.clear();
        cache.generation = Localizer::generation();
    }
    const QString*& word = cache.index[key];
    if (!word)
        word = &cache.words.emplace_back(LocalizedString(QString::fromLatin1(key)));
    return *word;
}
