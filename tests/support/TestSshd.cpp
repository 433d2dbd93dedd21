// Starts and stops a throw-away OpenSSH server for tests.
#include "tests/support/TestSshd.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

// Checked by unavailableReason; the namespace script starts the same program.
const QString sshdPath = QStringLiteral("/usr/sbin/sshd");
constexpr int kStartMs = 15000;
constexpr int kStopMs = 10000;

// "tunnel-pw-1", made with: openssl passwd -6 -salt vantrelsalt tunnel-pw-1
const char* const passwordHash =
    "$6$vantrelsalt$D2igdQlY7Ap0DmEyooV1ur96Z6CsiCu6y1kL69FpPRU1dJSjb8GvKCfnAmWZ3WzhOEtOP2SRiHsxJDovK5Swk1";

// Runs inside the new mount namespace: $1 is the folder of the server's files.
const char* const namespaceScript = R"(set -e
mount --bind "$1/passwd" /etc/passwd
mount --bind "$1/shadow" /etc/shadow
mount --bind "$1/group" /etc/group
mount -t tmpfs -o mode=0755 tmpfs /run
mkdir -m 0755 /run/sshd
exec /usr/sbin/sshd -D -e -f "$1/sshd_config"
)";

// Permissions are set only after the text is written; on failure, error names only the path.
bool writeText(const QString& path, const QString& text, QFileDevice::Permissions permissions, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    file.setPermissions(permissions);
    return true;
}

// Runs a program to the end within 30 seconds, with its error output merged into normal output, so
// a failure message carries everything it printed. A program still running when time runs out is
// killed.
bool run(const QString& program, const QStringList& arguments, QString* output, QString* error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()));
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kStopMs);
        }
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return true;
}

// The probe closes when it returns, so the port is free only until something else binds it; start
// retries for that reason. Returns 0 when nothing could listen.
int freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

const QString TestSshd::userName = QStringLiteral("vtest");
const QString TestSshd::password = QStringLiteral("tunnel-pw-1");

// Empty when the server can run; otherwise the first unmet condition, checked in this order:
// Windows, root, the sshd program, the helper tools, and finally whether unshare -m is allowed.
QString TestSshd::unavailableReason()
{
#if defined(_WIN32)
    return QStringLiteral("the test sshd runs on Linux only");
#else
    if (::geteuid() != 0)
        return QStringLiteral("the test sshd needs root: it runs in a private mount namespace so that its test "
                              "account never reaches the system");
    if (!QFile::exists(sshdPath))
        return QStringLiteral("%1 is missing (Debian package openssh-server)").arg(sshdPath);
    for (const char* tool : {"unshare", "mount", "ssh-keygen"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is missing").arg(QString::fromLatin1(tool));
    }
    // Static, so the check spawns a process only once per process, and every later call reuses its
    // result.
    static const QString namespaceCheck = [] {
        QString output, error;
        return run(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}, &output, &error)
            ? QString()
            : QStringLiteral("unshare -m is not permitted here: ") + error;
    }();
    return namespaceCheck;
#endif
}

TestSshd::TestSshd() = default;

TestSshd::~TestSshd()
{
    stop();
}

bool TestSshd::writeFiles(QString* error)
{
    // The temporary folder becomes the test user's home in passwd.
    const QString home = dir_.path();
    const auto secret = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto readable = secret | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // The chain stops at the first file that cannot be written and leaves that file's message in
    // error. shadow is readable by its owner only, the others by everyone. port_ must already be
    // chosen, because it is written into sshd_config.
    return writeText(path(QStringLiteral("passwd")),
                     QStringLiteral("root:x:0:0:root:/root:/bin/sh\n"
                                    "sshd:x:101:65534::/run/sshd:/usr/sbin/nologin\n"
                                    "%1:x:4242:4242:Vantrel test:%2:/bin/sh\n")
                         .arg(userName, home),
                     readable, error)
        && writeText(path(QStringLiteral("group")),
                     QStringLiteral("root:x:0:\nnogroup:x:65534:\n%1:x:4242:\n").arg(userName), readable, error)
        && writeText(path(QStringLiteral("shadow")),
                     QStringLiteral("root:*:19000:0:99999:7:::\nsshd:*:19000:0:99999:7:::\n%1:%2:19000:0:99999:7:::\n")
                         .arg(userName, QString::fromLatin1(passwordHash)),
                     secret, error)
        && writeText(path(QStringLiteral("sshd_config")),
                     QStringLiteral("Port %1\n"
                                    "ListenAddress 127.0.0.1\n"
                                    "HostKey %2\n"
                                    "PidFile %3\n"
                                    "UsePAM no\n"
                                    "PasswordAuthentication yes\n"
                                    "KbdInteractiveAuthentication no\n"
                                    "PubkeyAuthentication no\n"
                                    "AuthorizedKeysFile none\n"
                                    "PermitRootLogin no\n"
                                    "AllowUsers %4\n"
                                    "StrictModes no\n"
                                    "AllowTcpForwarding local\n"
                                    "PermitTTY no\n"
                                    "MaxStartups 50\n"
                                    "LogLevel VERBOSE\n")
                         .arg(port_)
                         .arg(path(QStringLiteral("host_key")), path(QStringLiteral("sshd.pid")), userName),
                     readable, error);
}

bool TestSshd::replaceHostKey(QString* error)
{
    // The old key files are removed first, so ssh-keygen has nothing to ask about overwriting; the
    // empty -N argument gives a key with no passphrase.
    QFile::remove(path(QStringLiteral("host_key")));
    QFile::remove(path(QStringLiteral("host_key.pub")));
    return run(QStringLiteral("ssh-keygen"),
               {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"), QString(),
                QStringLiteral("-C"), QStringLiteral("vantrel-test"), QStringLiteral("-f"), path(QStringLiteral("host_key"))},
               nullptr, error);
}

QString TestSshd::hostKeyMd5() const
{
    QString output, error;
    if (!run(QStringLiteral("ssh-keygen"),
             {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("md5"), QStringLiteral("-f"),
              path(QStringLiteral("host_key.pub"))},
             &output, &error))
        return {};
    // "256 MD5:aa:bb:... vantrel-test (ED25519)"
    const QStringList parts = output.split(QLatin1Char(' '));
    // Takes the second space-separated field and cuts its "MD5:" prefix; empty when the output
    // does not have that shape.
    return parts.size() > 1 && parts[1].startsWith(QLatin1String("MD5:")) ? parts[1].mid(4) : QString();
}

bool TestSshd::start(QString* error)
{
    if (!dir_.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // The host key is made once per folder and reused on later starts, so a restarted server keeps
    // its fingerprint.
    if (!QFile::exists(path(QStringLiteral("host_key"))) && !replaceHostKey(error))
        return false;
    // port_ is 0 only before the first start. A first start tries up to three fresh ports. Later
    // starts get one attempt on the same port, so clients reconnect to the same address.
    const bool firstStart = port_ == 0;
    // A free port may be taken by somebody else before sshd binds it: then try another.
    for (int attempt = 0; attempt < (firstStart ? 3 : 1); ++attempt) {
        if (firstStart)
            port_ = freePort();
        if (startOnce(error))
            return true;
    }
    return false;
}

bool TestSshd::startOnce(QString* error)
{
    // Any running server is stopped first, and the files are written again with the current port.
    stop();
    if (!writeFiles(error))
        return false;
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // unshare -m with private propagation runs the script in its own mount namespace, so the bind
    // mounts over the account files and the tmpfs on /run are not seen outside it. The "sh" after
    // the script becomes $0, which leaves the temporary folder as $1.
    process_->start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("--propagation"),
                                                 QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                 QString::fromLatin1(namespaceScript), QStringLiteral("sh"), dir_.path()});
    const QDeadlineTimer deadline(kStartMs);
    // log_ keeps output from every earlier start; searching only from here stops an old "Server
    // listening on" line from passing this start.
    const qsizetype logStart = log_.size();
    process_->waitForStarted(kStartMs);
    // The -e flag in the script sends the server's log to its error output, which is merged into
    // what is read here; the listening line means it is ready.
    while (log_.indexOf(QStringLiteral("Server listening on"), logStart) < 0) {
        if (process_->state() == QProcess::NotRunning || deadline.hasExpired()) {
            log_ += QString::fromLocal8Bit(process_->readAll());
            *error = QStringLiteral("sshd did not start: ") + log_;
            stop();
            return false;
        }
        // Waits at least 1 ms, so the wait is never zero or negative; the next pass of the loop
        // then reports an expired deadline.
        process_->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        log_ += QString::fromLocal8Bit(process_->readAll());
    }
    return true;
}

void TestSshd::stop()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        // Terminate is tried first; kill follows only if the process has not ended within kStopMs.
        process_->terminate();
        if (!process_->waitForFinished(kStopMs)) {
            process_->kill();
            process_->waitForFinished(kStopMs);
        }
    }
    // The remaining output is kept in log_, and a later failed start includes it in its message.
    log_ += QString::fromLocal8Bit(process_->readAll());
    process_.reset();
}

namespace {
// The state behind SuiteSshd: one server shared by every test that asks for it, plus the reasons
// it may be missing.
std::unique_ptr<TestSshd> suiteServer;
QString suiteUnavailable;
QString suiteStartError;
} // namespace

void SuiteSshd::start()
{
    // Both reasons are set afresh on each start, so a new attempt never reports an old failure.
    suiteUnavailable = TestSshd::unavailableReason();
    suiteStartError.clear();
    if (!suiteUnavailable.isEmpty())
        return;
    suiteServer = std::make_unique<TestSshd>();
    // A server that fails to start is dropped, so server() returns null and startError() explains
    // why.
    if (!suiteServer->start(&suiteStartError))
        suiteServer.reset();
}

void SuiteSshd::stop()
{
    // Destroying the server runs TestSshd's destructor, which stops the process.
    suiteServer.reset();
}

TestSshd* SuiteSshd::server()
{
    return suiteServer.get();
}

QString SuiteSshd::unavailableReason()
{
    return suiteUnavailable;
}

QString SuiteSshd::startError()
{
    return suiteStartError;
}
