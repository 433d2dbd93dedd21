/*
 * Drives the exception report dialog through FakePrompts callbacks and checks what it shows and
 * what it posts to a local HTTP server: the rewritten headline, URL-encoded or multipart bodies,
 * the screenshot and log parts, and the thanks or error after the post. SetUp points the ReportUrl
 * setting at that server, starts and clears the debug log and installs a widget window layer;
 * TearDown removes the layer and the prompts and clears the log again. fake.onDialog runs inside
 * the shown dialog to read controls or click buttons, so it acts before ShowReport returns. Later
 * tests cover capturing the active window and the application's HandleException, which shows a
 * report only in a window run.
 */
#include "app/App.h"
#include "app/AppEnvironment.h"
#include "app/AppSettings.h"
#include "app/DebugHelper.h"
#include "app/ErrorReport.h"
#include "ui/ExceptionReportDlg.h"
#include "app/Log.h"
#include "app/Prompts.h"
#include "ui/Screenshot.h"
#include "ui/WidgetWindowLayer.h"
#include "platform/Exception.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UserFolder.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

template <class T>
T* child(QObject& dialog, const char* name)
{
    // EXPECT_NE rather than ASSERT_NE, since ASSERT macros only work in functions returning void;
    // a missing child is recorded as a failure and null is returned.
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void clickOk(QDialog& dialog)
{
    child<QPushButton>(dialog, "OKBtn")->click();
}

// A left click as the window system delivers it.
void clickWidget(QWidget* widget)
{
    const QPointF pos(2, 2);
    const QPointF global = widget->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers both events at once, so the click's handlers have run when this returns;
    // the release lists no buttons still held.
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

// name -> value of a URL-encoded body, decoded.
QMap<QString, QString> decodeForm(const QByteArray& body)
{
    QMap<QString, QString> fields;
    for (const QByteArray& pair : body.split('&')) {
        // Splitting on '&' before decoding works because encoded values carry '&' as %26.
        // fromPercentEncoding leaves '+' as it is, which matches a body that encodes '+' as %2B
        // and blanks as %20.
        const qsizetype equals = pair.indexOf('=');
        fields.insert(QUrl::fromPercentEncoding(pair.left(equals)), QUrl::fromPercentEncoding(pair.mid(equals + 1)));
    }
    return fields;
}

// Text as a text box gives it back: LF line ends, no line end at the end.
QString shownText(QString text)
{
    // Both sides of a comparison go through this, so CRLF versus LF and trailing line ends do not
    // matter.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QByteArray formPart(const QByteArray& boundary, const QByteArray& name, const QByteArray& value)
{
    // One multipart part: boundary line, disposition header, blank line, value, then CRLF.
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

QByteArray makeJpeg(const QString& path, QSize size)
{
    // A solid-colour picture saved as JPEG at quality 70; the bytes returned are those on disk,
    // which the upload must match exactly.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    EXPECT_TRUE(image.save(path, "JPG", 70));
    return readBytes(path);
}

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureAppDataDir());
        ASSERT_TRUE(server.isListening());
        // Reports of every test go to the local server.
        WriteAppSetting(QStringLiteral("ReportUrl"), server.url(QStringLiteral("/report_exception.php")).toString());
        TDebugHelper::Start();
        TDebugHelper::Clear();
        // The widget window layer is installed here and removed in TearDown, along with the
        // prompts.
        setWindowLayer(&windows);
    }

    void TearDown() override
    {
        setWindowLayer(nullptr);
        setPrompts(nullptr);
        TDebugHelper::Clear();
    }

    // The file in the app data folder that the report's screenshot goes to, as the later tests
    // check.
    QString screenshotPath() const { return GetAppDataDir() + QStringLiteral("screenshot.jpg"); }
    QString tempPath(const QString& name) const { return user_.filePath(name); }

    TemporaryUserFolder user_;
    LocalHttpServer server;
    FakePrompts fake;
    TWidgetWindowLayer windows;
};

TEST_F(ErrorReportTest, HeadlineRulesChangeOnlyTheShownText)
{
    const QString driverHint = QStringLiteral("\r\n\r\nYou need to install the MongoDB C Driver.");
    const QString mongo = QStringLiteral("Cannot load client library libmongoc-1.0.so.0");
    struct Case {
        QString message;
        QString shown;
        bool linkShown;
    };
    // The headline becomes "Assertion failure", "Memory Error" or "Database Error" only when the
    // message starts with its pattern in that exact case; lower-case or mid-sentence text stays as
    // it is. The database rule wins over the driver hint, which is added, with the link shown,
    // only for the driver load error on its own.
    const QList<Case> cases = {
        {"Assertion failure (UExport.pas, line 12)", "Assertion failure", false},
        {"Access violation at address 00405A1C. Read of address 00000000", "Memory Error", false},
        {"UniDAC: ORA-12154: TNS:could not resolve", "Database Error", false},
        {"Connect failed (UniDAC): " + mongo, "Database Error", false},
        {mongo, mongo + driverHint, true},
        {"Cannot load client library oci.dll", "Cannot load client library oci.dll", false},
        {"access violation at address 0", "access violation at address 0", false},
        {"The Assertion failure came late", "The Assertion failure came late", false},
        {"Line one\r\nLine two", "Line one\r\nLine two", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        TExceptionReportDlg dialog;
        QString shown;
        bool linkShown = false;
        fake.onDialog = [&](QDialog& d) {
            shown = child<QPlainTextEdit>(d, "memMessage")->toPlainText();
            linkShown = !child<QLabel>(d, "LblLink")->isHidden();
        };
        dialog.SetMessage(c.message);
        dialog.ShowReport();
        EXPECT_EQ(shownText(shown), shownText(c.shown));
        EXPECT_EQ(linkShown, c.linkShown);
        // Only the shown text changes: msg holds the message as given, and info is "Exception: ",
        // the message, two CRLFs, "System Info: " and the platform name.
        EXPECT_EQ(dialog.FormValue(QStringLiteral("msg")), c.message);
        EXPECT_EQ(dialog.FormValue(QStringLiteral("info")),
                  "Exception: " + c.message + "\r\n\r\nSystem Info: " + GetPlatformName());
    }
}

TEST_F(ErrorReportTest, TheDriverLinkOpensItsPage)
{
    TExceptionReportDlg dialog;
    // Clicking the driver link opens an https page through the prompts and posts nothing.
    fake.onDialog = [](QDialog& d) { clickWidget(child<QLabel>(d, "LblLink")); };
    dialog.SetMessage(QStringLiteral("Cannot load client library libmongoc-1.0.so"));
    dialog.ShowReport();
    ASSERT_EQ(fake.openedUrls.size(), 1);
    EXPECT_EQ(fake.openedUrls[0].scheme(), QStringLiteral("https"));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ErrorReportTest, PostsTheFieldsUrlEncodedWithPlusAndLineBreaksEscaped)
{
    TExceptionReportDlg dialog;
    fake.onDialog = [](QDialog& d) {
        child<QCheckBox>(d, "ChkLog")->setChecked(false);
        clickOk(d);
    };
    dialog.SetMessage(QStringLiteral("1+1=2 & more\r\nnext"));
    // With no screenshot and the log unchecked the body is URL-encoded, in the order app_name,
    // os_version, app_version, info, msg, log.
    dialog.SetScreenshot(QString());
    EXPECT_EQ(dialog.ShowReport(), QDialog::Accepted);

    EXPECT_TRUE(dialog.Sent);
    EXPECT_TRUE(fake.errors.isEmpty()) << fake.errors.join('\n').toStdString();
    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest& request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/report_exception.php");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    const QByteArray platform = GetPlatformName().toUtf8();
    // Example: "1+1=2 & more" encodes as 1%2B1%3D2%20%26%20more and each CRLF as %0D%0A; log is
    // sent empty because its box was unchecked.
    EXPECT_EQ(request.body,
              "app_name=Vantrel&os_version=" + platform + "&app_version=5.2.2.220411"
              "&info=Exception%3A%201%2B1%3D2%20%26%20more%0D%0Anext%0D%0A%0D%0ASystem%20Info%3A%20" + platform
              + "&msg=1%2B1%3D2%20%26%20more%0D%0Anext&log=");
}

TEST_F(ErrorReportTest, PostsMultipartWithTheScreenshotByteForByte)
{
    const QString picture = tempPath(QStringLiteral("screenshot.jpg"));
    const QByteArray pictureBytes = makeJpeg(picture, QSize(32, 16));
    // Two log lines, one with quotes and a plus sign, so the log part is non-empty and must pass
    // unescaped in the multipart body.
    TLog::GetGlobalLogger()->Info(QStringLiteral("opened \"Export\" + 2 files"));
    TLog::GetGlobalLogger()->Error(QStringLiteral("ORA-00942: table or view does not exist"));
    const QString logBefore = TDebugHelper::GetLog();
    ASSERT_FALSE(logBefore.isEmpty());

    TExceptionReportDlg dialog;
    fake.onDialog = [](QDialog& d) {
        // Clicking the picture opens the file through the prompts and leaves the dialog open for
        // OK.
        clickWidget(child<QLabel>(d, "ImgScreenshot"));
        clickOk(d);
    };
    dialog.SetMessage(QStringLiteral("Line one\r\nLine two + \"quoted\""));
    dialog.SetScreenshot(picture);
    dialog.ShowReport();

    EXPECT_EQ(fake.openedFiles, QStringList{picture});
    EXPECT_TRUE(dialog.Sent);
    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest& request = server.requests()[0];
    const QByteArray contentType = request.header("Content-Type");
    const QByteArray prefix = "multipart/form-data; boundary=";
    ASSERT_TRUE(contentType.startsWith(prefix)) << contentType.toStdString();
    const QByteArray boundary = contentType.mid(prefix.size());
    // The boundary is eight hex digits followed by "_multipart_boundary".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-Fa-f]{8}_multipart_boundary$"))
                    .match(QString::fromLatin1(boundary))
                    .hasMatch())
        << boundary.toStdString();

    const QByteArray platform = GetPlatformName().toUtf8();
    const QByteArray message = "Line one\r\nLine two + \"quoted\"";
    QByteArray expected = formPart(boundary, "app_name", "Vantrel") + formPart(boundary, "os_version", platform)
                          + formPart(boundary, "app_version", "5.2.2.220411")
                          + formPart(boundary, "info", "Exception: " + message + "\r\n\r\nSystem Info: " + platform)
                          + formPart(boundary, "msg", message) + formPart(boundary, "log", logBefore.toUtf8());
    // The screenshot part comes after the text fields, carries the file bytes unchanged, and is
    // followed by the closing boundary with two trailing dashes.
    expected += "--" + boundary
                + "\r\nContent-Disposition: form-data; name=\"screenshot\"; filename=\"screenshot.jpg\"\r\n"
                  "Content-Type: application/octet-string\r\n\r\n"
                + pictureBytes + "\r\n";
    expected += "--" + boundary + "--\r\n";
    EXPECT_EQ(request.body, expected);
    // The debug log, once sent with a report, is cleared.
    EXPECT_TRUE(TDebugHelper::GetLog().isEmpty());
}

TEST_F(ErrorReportTest, UncheckedScreenshotPostsUrlEncodedWithoutIt)
{
    const QString picture = tempPath(QStringLiteral("screenshot.jpg"));
    makeJpeg(picture, QSize(32, 16));
    TExceptionReportDlg dialog;
    bool pictureHidden = false;
    fake.onDialog = [&](QDialog& d) {
        // Unchecking the screenshot hides the picture and sends a URL-encoded body with no
        // screenshot field; QMap keys come back sorted, not in posting order.
        child<QCheckBox>(d, "ChkScreenshot")->setChecked(false);
        pictureHidden = child<QLabel>(d, "ImgScreenshot")->isHidden();
        clickOk(d);
    };
    dialog.SetMessage(QStringLiteral("Boom"));
    dialog.SetScreenshot(picture);
    dialog.ShowReport();

    EXPECT_TRUE(pictureHidden);
    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest& request = server.requests()[0];
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(decodeForm(request.body).keys(),
              (QStringList{"app_name", "app_version", "info", "log", "msg", "os_version"}));
}

TEST_F(ErrorReportTest, IncludedLogIsClearedWhetherThePostSucceedsOrFails)
{
    struct Case {
        int status;
        bool thanked;
    };
    for (const Case c : {Case{200, true}, Case{500, false}}) {
        SCOPED_TRACE(c.status);
        FakePrompts fake; // a fresh one for each case
        server.setStatus(c.status);
        // The server keeps every request made in this test, so the count is checked relative to
        // before.
        const qsizetype before = server.requests().size();
        TLog::GetGlobalLogger()->Error(QStringLiteral("Cannot open file \"a.txt\""));
        const QString logBefore = TDebugHelper::GetLog();
        QString logShown;
        fake.onDialog = [&](QDialog& d) {
            logShown = child<QPlainTextEdit>(d, "MemLog")->toPlainText();
            clickOk(d);
        };

        ShowExceptionReport(QStringLiteral("Cannot open file \"a.txt\""));

        EXPECT_EQ(fake.execCount, 1);
        // The log box shows the debug log as it was, and the log field posts exactly that text. A
        // 200 reply thanks the user, a 500 reply shows one error naming the status, and either way
        // the log is cleared.
        EXPECT_EQ(shownText(logShown), shownText(logBefore));
        ASSERT_EQ(server.requests().size(), before + 1);
        EXPECT_EQ(decodeForm(server.requests().last().body).value(QStringLiteral("log")), logBefore);
        EXPECT_TRUE(TDebugHelper::GetLog().isEmpty());
        if (c.thanked) {
            EXPECT_EQ(fake.informations, QStringList{"Thanks for your report."});
            EXPECT_TRUE(fake.errors.isEmpty());
        } else {
            EXPECT_TRUE(fake.informations.isEmpty());
            ASSERT_EQ(fake.errors.size(), 1);
            EXPECT_TRUE(fake.errors[0].contains(QLatin1String("500"))) << fake.errors[0].toStdString();
        }
    }
}

TEST_F(ErrorReportTest, UncheckedLogPostsAnEmptyLogAndKeepsTheDebugLog)
{
    TLog::GetGlobalLogger()->Error(QStringLiteral("Disk full"));
    const QString logBefore = TDebugHelper::GetLog();
    bool logHidden = false;
    fake.onDialog = [&](QDialog& d) {
        child<QCheckBox>(d, "ChkLog")->setChecked(false);
        logHidden = child<QPlainTextEdit>(d, "MemLog")->isHidden();
        clickOk(d);
    };

    ShowExceptionReport(QStringLiteral("Disk full"));

    EXPECT_TRUE(logHidden);
    ASSERT_EQ(server.requests().size(), 1);
    const QMap<QString, QString> fields = decodeForm(server.requests()[0].body);
    EXPECT_TRUE(fields.contains(QStringLiteral("log")));
    // An unchecked log still posts the log field, but empty, and the debug log stays as it was.
    EXPECT_EQ(fields.value(QStringLiteral("log")), QString());
    EXPECT_EQ(TDebugHelper::GetLog(), logBefore);
}

TEST_F(ErrorReportTest, UnreachableServerIsAFailedPost)
{
    QUrl closed;
    {
        // The server is built and destroyed inside this block, so its URL points at a port it no
        // longer listens on; the failed post shows one error naming the host and no thanks.
        LocalHttpServer gone;
        closed = gone.url(QStringLiteral("/report_exception.php"));
    }
    WriteAppSetting(QStringLiteral("ReportUrl"), closed.toString());
    // clickOk converts to the onDialog callback, so it alone presses OK.
    fake.onDialog = clickOk;

    ShowExceptionReport(QStringLiteral("Boom"));

    EXPECT_TRUE(fake.informations.isEmpty());
    ASSERT_EQ(fake.errors.size(), 1);
    EXPECT_TRUE(fake.errors[0].contains(closed.host())) << fake.errors[0].toStdString();
}

TEST_F(ErrorReportTest, TheNotifyLinkSendsOnceAndCloses)
{
    TExceptionReportDlg dialog;
    fake.onDialog = [](QDialog& d) {
        QLabel* notify = child<QLabel>(d, "LblNotify");
        clickWidget(notify);
        clickWidget(notify);
        clickOk(d);
    };
    dialog.SetMessage(QStringLiteral("Boom"));
    dialog.SetScreenshot(QString());
    // The first click on the notify link sends and closes the dialog, so the second click and OK
    // send nothing more; the dialog ends Rejected with Sent set.
    EXPECT_EQ(dialog.ShowReport(), QDialog::Rejected);
    EXPECT_TRUE(dialog.Sent);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(ErrorReportTest, CloseSendsNothing)
{
    // Cancel posts nothing and shows no thanks.
    fake.onDialog = [](QDialog& d) { child<QPushButton>(d, "CancelBtn")->click(); };
    ShowExceptionReport(QStringLiteral("Boom"));
    EXPECT_EQ(fake.execCount, 1);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(fake.informations.isEmpty());
}

TEST_F(ErrorReportTest, WithoutAWindowTheReportHasNoScreenshotAndTheOldOneIsGone)
{
    // An old screenshot file exists but no window is shown: the capture fails, the old file is
    // deleted, the picture label shows text instead, the screenshot box is unchecked, and the body
    // is URL-encoded without a screenshot.
    writeBytes(screenshotPath(), "an old picture");
    QString pictureText;
    bool screenshotChecked = true;
    fake.onDialog = [&](QDialog& d) {
        pictureText = child<QLabel>(d, "ImgScreenshot")->text();
        screenshotChecked = child<QCheckBox>(d, "ChkScreenshot")->isChecked();
        clickOk(d);
    };

    ShowExceptionReport(QStringLiteral("Boom"));

    EXPECT_FALSE(QFile::exists(screenshotPath()));
    EXPECT_FALSE(pictureText.isEmpty());
    EXPECT_FALSE(screenshotChecked);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(server.requests()[0].body.contains("screenshot"));
}

TEST_F(ErrorReportTest, ReportOfAShownWindowPostsItsFreshScreenshot)
{
    writeBytes(screenshotPath(), "an old picture");
    QMainWindow window;
    window.resize(240, 160);
    window.show();
    fake.onDialog = clickOk;

    ShowExceptionReport(QStringLiteral("Boom"));

    // A shown main window is captured fresh over the old file, which now starts with the JPEG
    // start marker; the multipart body holds exactly those bytes, and the post is thanked.
    const QByteArray picture = readBytes(screenshotPath());
    EXPECT_TRUE(picture.startsWith("\xFF\xD8")) << "not a JPEG file";
    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray body = server.requests()[0].body;
    EXPECT_TRUE(server.requests()[0].header("Content-Type").startsWith("multipart/form-data; boundary="));
    EXPECT_TRUE(body.contains("name=\"screenshot\"; filename=\"screenshot.jpg\"\r\n"
                              "Content-Type: application/octet-string\r\n\r\n"
                              + picture + "\r\n--"));
    EXPECT_EQ(fake.informations, QStringList{"Thanks for your report."});
}

TEST_F(ErrorReportTest, CaptureWritesAJpegOfTheShownWindowInPlaceOfTheOldFile)
{
    const QString file = tempPath(QStringLiteral("shots/screenshot.jpg"));
    {
        QMainWindow window;
        window.resize(240, 160);
        window.show();
        // The capture is a JPEG of the same size as the window's own grab.
        ASSERT_TRUE(CaptureActiveForm(file));
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), "jpeg");
        EXPECT_EQ(reader.size(), window.grab().size());
    }
    writeBytes(file, "an old picture");
    // After the window is destroyed at the end of the block, the capture fails and also deletes
    // the old file.
    EXPECT_FALSE(CaptureActiveForm(file)); // no window is left
    EXPECT_FALSE(QFile::exists(file));
}

// An application object for a window run, without the window.
class WindowRunApp : public TApp {
public:
    // Registers itself as the application instance in window mode and starts logging; the
    // destructor stops it, and StopLogging is made public so a test can stop it early.
    WindowRunApp()
    {
        SetInstance(this);
        GuiMode = true;
        StartLogging();
    }
    ~WindowRunApp() override { StopLogging(); }
    using TApp::StopLogging;
};

TEST_F(ErrorReportTest, HandleExceptionLogsReportsOnceAndClearsTheTaskErrorLog)
{
    WindowRunApp app;
    QStringList shown;
    fake.onDialog = [&](QDialog& d) {
        shown << child<QPlainTextEdit>(d, "memMessage")->toPlainText();
        child<QPushButton>(d, "CancelBtn")->click();
    };

    // HandleException shows the message once, here cancelled so nothing is posted, and logs it
    // with an [error] tag to both the error log file and the debug log.
    app.HandleException(nullptr, Exception(QStringLiteral("Table LOBS is locked")));

    EXPECT_EQ(shown, QStringList{"Table LOBS is locked"});
    EXPECT_TRUE(readBytes(GetErrorLogPath()).contains("] [error]\tTable LOBS is locked\r\n"));
    EXPECT_TRUE(TDebugHelper::GetLog().contains(QLatin1String("[error]\tTable LOBS is locked")));
    // The handled exception does not count for TExceptionStat, so ReportIfAny shows nothing and
    // the dialog count stays 1.
    EXPECT_FALSE(TExceptionStat::HasErrors());
    TExceptionStat::ReportIfAny(QStringLiteral("Lob Export Has Exception."));
    EXPECT_EQ(fake.execCount, 1);

    // An error logged afterwards does count: ReportIfAny shows its own title text once and then
    // clears the count.
    TLog::GetGlobalLogger()->Error(QStringLiteral("record 7 failed"));
    TExceptionStat::ReportIfAny(QStringLiteral("Lob Export Has Exception."));
    EXPECT_EQ(shown, (QStringList{"Table LOBS is locked", "Lob Export Has Exception."}));
    EXPECT_FALSE(TExceptionStat::HasErrors());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ErrorReportTest, HandleExceptionOutsideAWindowRunOnlyLogs)
{
    WindowRunApp app;
    // With logging stopped and window mode off, HandleException shows no dialog; the message still
    // reaches the debug log.
    app.StopLogging();
    app.GuiMode = false;

    app.HandleException(nullptr, Exception(QStringLiteral("No display")));

    EXPECT_EQ(fake.execCount, 0);
    EXPECT_TRUE(TDebugHelper::GetLog().contains(QLatin1String("[error]\tNo display")));
}

} // namespace
