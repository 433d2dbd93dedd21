// Date keys taken from file names: detection and parsing of any text.

#include "platform/Exception.h"
#include "tests/fuzz/FuzzSupport.h"
#include "transfer/DateFormatParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static TDateFormatParser parser;
    // The first byte picks a layout to parse with besides the detected one.
    const QString text = fuzzText(data + 1, size - 1);
    static const TDateFormatDetector detector;
    const QList<TDateLayout>& layouts = detector.Patterns();
    const QString chosen = layouts[data[0] % layouts.size()].FormatName;

    const QString detected = parser.Detect(text);
    for (const QString& format : {detected, chosen}) {
        if (format == TDateFormatDetector::CannotDetect())
            continue;
        try {
            const QDateTime value = parser.Parse(text, format);
            fuzzCheck(value.isValid(), "a parsed date key is a valid date and time", text + QStringLiteral(" / ") + format);
        } catch (const Exception&) {
            // Not a date in that layout: the caller fails the record.
        }
        fuzzCheck(parser.FromDisplayName(parser.ToDisplayName(format)) == format,
                  "a format's display name leads back to it", format);
    }
    parser.DetectFormat(text);
    return 0;
}
