// The next free name found by a loop of its own that asks through a std::function member.
#include <QFileInfo>
#include <QString>

#include <functional>

class Numbering {
public:
    QString freeName(const QString& pattern) const
    {
        int n = 1;
        while (m_taken(pattern.arg(n)))
            ++n;
        return pattern.arg(n);
    }

private:
    std::function<bool(const QString&)> m_taken = [](const QString& path) { return QFileInfo::exists(path); };
};

QString copyName(const QString& pattern)
{
    return Numbering().freeName(pattern);
}
