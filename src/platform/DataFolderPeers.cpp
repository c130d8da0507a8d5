#include "platform/DataFolderPeers.h"

#include "platform/FTLog.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QSocketNotifier>

#include <memory>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/statfs.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A question: the paths, one a line, then an empty line. The answer: one character a path (Answer), then a line end.
constexpr qsizetype kLongestQuestion = 4 * 1024 * 1024;
const QByteArray kPrefix = QByteArrayLiteral("kinloom-peers/");

// The names of one data folder's programs: "kinloom-peers/<folder>/<process>", the folder as its real path's digest
// (one folder reached by two paths is one folder).
QByteArray folderPart(const QString& dataFolder)
{
    const QString real = QFileInfo(dataFolder).canonicalFilePath();
    const QString path = real.isEmpty() ? QFileInfo(dataFolder).absoluteFilePath() : real;
    return kPrefix + QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32) + '/';
}

// An address in the abstract space: a leading zero byte, then the name (no terminating zero).
socklen_t addressOf(const QByteArray& name, sockaddr_un* address)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    const qsizetype length = qMin<qsizetype>(name.size(), qsizetype(sizeof address->sun_path) - 1);
    std::memcpy(address->sun_path + 1, name.constData(), size_t(length));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(length));
}

bool sameUser(int fd)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// The names listening now whose folder part is `folder`: Linux lists every local socket, abstract ones with "@".
QList<QByteArray> listeningNames(const QByteArray& folder)
{
    QList<QByteArray> names;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return names;
    const QByteArray wanted = '@' + folder;
    QSet<QByteArray> seen;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const qsizetype at = line.indexOf(wanted);
        if (at < 0)
            continue;
        const QByteArray name = line.mid(at + 1).trimmed();
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
    return names;
}

struct Connection {
    int fd = -1;
    QByteArray question;
    std::unique_ptr<QSocketNotifier> notifier;
    ~Connection()
    {
        // Gone from inside its own notifier's signal, which must outlive the call.
        if (notifier) {
            notifier->setEnabled(false);
            notifier.release()->deleteLater();
        }
        if (fd >= 0)
            ::close(fd);
    }
};

struct Serving {
    int fd = -1;
    QByteArray folder; // folderPart()
    DataFolderPeers::Answering answering;
    std::unique_ptr<QSocketNotifier> notifier;
    QHash<int, std::shared_ptr<Connection>> connections;
    // At the program's end the application, and the loop its notifiers belong to, may be gone already.
    ~Serving() { (void)notifier.release(); }
};

Serving& serving()
{
    static Serving s;
    return s;
}

QByteArray answerTo(const QByteArray& question)
{
    QStringList paths;
    for (const QByteArray& line : question.split('\n'))
        if (!line.isEmpty())
            paths << QString::fromUtf8(line);
    QList<DataFolderPeers::Answer> answers;
    if (serving().answering)
        answers = serving().answering(paths);
    QByteArray out;
    for (qsizetype i = 0; i < paths.size(); ++i)
        out += char(i < answers.size() ? answers[i] : DataFolderPeers::Answer::Unknown);
    return out + '\n';
}

void sendAll(int fd, const QByteArray& bytes)
{
    // The answer is short; a program that asks and then reads nothing is not waited for beyond its buffer.
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

void readQuestion(int fd)
{
    Serving& s = serving();
    const std::shared_ptr<Connection> c = s.connections.value(fd);
    if (!c)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            c->question.append(buffer, n);
            if (c->question.size() > kLongestQuestion)
                break; // no question of ours is so long
            if (c->question.endsWith("\n\n") || c->question == "\n") {
                sendAll(fd, answerTo(c->question));
                break;
            }
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // the rest is still to come
        break; // closed before the question ended
    }
    s.connections.remove(fd);
}

void acceptQuestions()
{
    Serving& s = serving();
    for (;;) {
        const int fd = ::accept4(s.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (!sameUser(fd)) {
            ::close(fd);
            continue;
        }
        auto c = std::make_shared<Connection>();
        c->fd = fd;
        c->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(c->notifier.get(), &QSocketNotifier::activated, [fd] { readQuestion(fd); });
        s.connections.insert(fd, c);
        readQuestion(fd);
    }
}

// One program's answers to `question` (for `count` paths), or an empty list with `why` set.
QList<DataFolderPeers::Answer> askOne(const QByteArray& name, const QByteArray& question, qsizetype count, QString* why)
{
    const QString who = QStringLiteral("the Kinloom program %1 at work in the same data folder")
                            .arg(QString::fromUtf8(name.mid(name.lastIndexOf('/') + 1)));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *why = QStringLiteral("%1 could not be asked (%2)").arg(who, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    sockaddr_un address;
    const socklen_t size = addressOf(name, &address);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
        *why = QStringLiteral("%1 could not be reached (%2)").arg(who, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    if (!sameUser(fd)) {
        *why = QStringLiteral("%1 belongs to another user").arg(who);
        return {};
    }
    // The answer is waited for, never a slice of the clock: the deadline only says when a program that has not
    // answered counts as one that cannot.
    const QDeadlineTimer deadline(DataFolderPeers::kAnswerMilliseconds);
    qsizetype sent = 0;
    while (sent < question.size()) {
        pollfd p { fd, POLLOUT, 0 };
        if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
            break;
        const ssize_t n
            = ::send(fd, question.constData() + sent, size_t(question.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            break;
        if (n > 0)
            sent += n;
    }
    QByteArray answer;
    while (sent == question.size() && !answer.endsWith('\n')) {
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, n);
    }
    if (!answer.endsWith('\n') || answer.size() != count + 1) {
        *why = deadline.hasExpired() ? QStringLiteral("%1 did not answer within %2 seconds")
                                           .arg(who)
                                           .arg(DataFolderPeers::kAnswerMilliseconds / 1000)
                                     : QStringLiteral("%1 gave no answer").arg(who);
        return {};
    }
    QList<DataFolderPeers::Answer> answers;
    for (qsizetype i = 0; i < count; ++i) {
        const char c = answer[i];
        answers << (c == '0' ? DataFolderPeers::Answer::No
                : c == '1'   ? DataFolderPeers::Answer::Yes
                             : DataFolderPeers::Answer::Unknown);
    }
    return answers;
}
}

bool DataFolderPeers::serve(const QString& dataFolder, Answering answering)
{
    Serving& s = serving();
    const QByteArray folder = folderPart(dataFolder);
    s.answering = std::move(answering);
    if (s.fd >= 0 && s.folder == folder)
        return true;
    stopServing();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address;
    const socklen_t size = addressOf(folder + QByteArray::number(qint64(::getpid())), &address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 || ::listen(fd, 16) != 0) {
        FTLog(QStringLiteral("Other Kinloom programs in %1 cannot ask this one what it holds: %2")
                  .arg(dataFolder, QString::fromLocal8Bit(std::strerror(errno))));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    s.fd = fd;
    s.folder = folder;
    s.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(s.notifier.get(), &QSocketNotifier::activated, [] { acceptQuestions(); });
    return true;
}

void DataFolderPeers::stopServing()
{
    Serving& s = serving();
    s.connections.clear();
    s.notifier.reset();
    if (s.fd >= 0)
        ::close(s.fd);
    s.fd = -1;
    s.folder.clear();
}

QList<DataFolderPeers::Answer> DataFolderPeers::ask(const QString& dataFolder, const QStringList& paths, QString* why)
{
    QList<Answer> answers(paths.size(), Answer::No);
    if (why)
        why->clear();
    if (paths.isEmpty())
        return answers;
    const QByteArray folder = folderPart(dataFolder);
    const QByteArray own = folder + QByteArray::number(qint64(::getpid()));
    QByteArray question;
    for (const QString& path : paths)
        question += path.toUtf8().replace('\n', ' ') + '\n';
    question += '\n';
    QStringList reasons;
    for (const QByteArray& name : listeningNames(folder)) {
        if (name == own)
            continue;
        QString reason;
        const QList<Answer> said = askOne(name, question, paths.size(), &reason);
        if (said.isEmpty()) {
            reasons << reason;
            for (Answer& a : answers)
                if (a == Answer::No)
                    a = Answer::Unknown;
            continue;
        }
        for (qsizetype i = 0; i < paths.size(); ++i)
            if (said[i] == Answer::Yes || (said[i] == Answer::Unknown && answers[i] == Answer::No))
                answers[i] = said[i];
    }
    if (why)
        *why = reasons.join(QStringLiteral("; "));
    return answers;
}

bool DataFolderPeers::isShared(const QString& folder)
{
    struct statfs fs;
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    // The file systems a folder of another computer is reached through (their magic numbers, linux/magic.h).
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL: // NFS
    case 0x517BUL: // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x5346414FUL: // AFS
    case 0x00C36400UL: // Ceph
    case 0x73757245UL: // Coda
    case 0x564CUL: // NCP
    case 0x01021997UL: // 9P (a host's folder in a virtual machine)
    case 0x65735546UL: // FUSE (sshfs and the like)
        return true;
    default:
        return false;
    }
}
