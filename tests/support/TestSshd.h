// A throw-away OpenSSH server for tests on 127.0.0.1.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

class QProcess;

// A throw-away OpenSSH server for tests, on a free port of 127.0.0.1 with its own host key,
// configuration and one account (TestSshd::userName / TestSshd::password).
//
// It adds no system account and touches nothing of the machine: it runs in a private mount
// namespace (unshare -m) in which minimal passwd, shadow and group files are bound over the real
// ones and a private /run holds sshd's privilege-separation folder. That needs root.
class TestSshd {
public:
    static const QString userName;
    static const QString password;

    // Why no test sshd can run on this machine; empty when it can.
    static QString unavailableReason();

    TestSshd();
    ~TestSshd();
    TestSshd(const TestSshd&) = delete;
    TestSshd& operator=(const TestSshd&) = delete;

    // Starts the server and waits (bounded) until it listens; the first start picks a free port,
    // later starts use the same one. False with the reason in error.
    bool start(QString* error);
    void stop();
    // A new host key, used from the next start.
    bool replaceHostKey(QString* error);

    int port() const { return port_; }
    // The MD5 fingerprint of the current host key as ssh-keygen prints it, without "MD5:".
    QString hostKeyMd5() const;
    // What the server wrote to its log so far.
    QString log() const { return log_; }

private:
    bool writeFiles(QString* error);
    bool startOnce(QString* error);
    QString path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    QString log_;
};

// One test sshd for a whole test suite: started by SetUpTestSuite, stopped by TearDownTestSuite.
class SuiteSshd {
public:
    static void start();
    static void stop();
    // The running server; nullptr when it could not run or start.
    static TestSshd* server();
    // Why no test sshd can run on this machine (the tests skip); empty when it can.
    static QString unavailableReason();
    // Why the server did not start (the tests fail); empty when it runs.
    static QString startError();
};
