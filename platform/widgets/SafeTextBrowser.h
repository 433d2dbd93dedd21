#pragma once

#include <QTextBrowser>

// A text browser that shows only what it is given: links are not followed and no resource is
// loaded from a web address, a local file or any other outside place. Pictures written inline
// as "data:" addresses are shown.
class SafeTextBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit SafeTextBrowser(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

    // The addresses it was asked for and refused, for the curious (and the tests).
    int refusedCount() const { return refused_; }

    // The bytes of a "data:" address; false for any other address or a malformed one.
    static bool decodeDataUrl(const QUrl& url, QByteArray& bytes);

private:
    int refused_ = 0;
};
