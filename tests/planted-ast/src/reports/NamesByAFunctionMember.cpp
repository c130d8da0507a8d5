// Two names compared in folded letters, the letters changed by a function member.
#include <QString>

#include <functional>

struct Folding {
    std::function<QString(const QString&)> fold = [](const QString& text) { return text.toCaseFolded(); };
    bool same(const QString& a, const QString& b) const { return fold(a) == fold(b); }
};
