/*
 * Checks the filter-string helpers. qtFileFilter turns pipe-separated description|pattern pairs
 * into the double-semicolon form and leaves text already in that form alone. defaultExtensionOf
 * takes the extension of the first pattern, and withDefaultExtension appends that extension only
 * to names that have none.
 */
#include "app/FileFilter.h"

#include <gtest/gtest.h>

namespace {

TEST(FileFilter, TurnsClassicFiltersIntoQtFilters)
{
    struct Case {
        QString filter, qt;
    };
    // Each output's parenthesised list is the pattern part with semicolons turned into spaces and
    // *.* turned into *. This holds whether the description already had such a list or, like
    // Pictures, had none.
    const Case cases[] = {
        {"All (*.*)|*.*", "All (*)"},
        {"Text file (*.txt)|*.txt|All (*.*)|*.*", "Text file (*.txt);;All (*)"},
        {"Json file (*.js;*.json)|*.js;*.json|Text file (*.txt)|*.txt", "Json file (*.js *.json);;Text file (*.txt)"},
        {"Export Lob Task (*.elt)|*.elt", "Export Lob Task (*.elt)"},
        {"Pictures|*.png;*.jpg", "Pictures (*.png *.jpg)"},
        {"Already Qt (*.txt);;All (*)", "Already Qt (*.txt);;All (*)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qtFileFilter(c.filter), c.qt) << c.filter.toStdString();
}

TEST(FileFilter, CompletesSavedNamesWithTheDefaultExtension)
{
    EXPECT_EQ(defaultExtensionOf(QStringLiteral("Xml file (*.xml)|*.xml")), QStringLiteral("xml"));
    // When there are several patterns, the first one wins: *.js;*.json gives js, not json.
    EXPECT_EQ(defaultExtensionOf(QStringLiteral("Json file (*.js;*.json)|*.js;*.json")), QStringLiteral("js"));
    // *.* yields no usable extension, and text without any pipe-separated pair yields an empty
    // result too.
    EXPECT_EQ(defaultExtensionOf(QStringLiteral("All (*.*)|*.*")), QString());
    EXPECT_EQ(defaultExtensionOf(QStringLiteral("no pairs")), QString());

    struct Case {
        QString name, extension, expected;
    };
    // An existing extension is kept even when it differs from the default. A trailing dot only
    // gets the extension appended after it. A dot in a folder name does not count as an extension.
    // An empty extension or an empty name changes nothing.
    const Case cases[] = {
        {"/tmp/value", "xml", "/tmp/value.xml"},
        {"/tmp/value.txt", "xml", "/tmp/value.txt"},
        {"/tmp/value.", "rtf", "/tmp/value.rtf"},
        {"/tmp/dir.d/value", "txt", "/tmp/dir.d/value.txt"},
        {"/tmp/value", "", "/tmp/value"},
        {"", "txt", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withDefaultExtension(c.name, c.extension), c.expected) << c.name.toStdString();
}

} // namespace
