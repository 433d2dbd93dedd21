// Folding a Where or Query text to one line: the result has no line break, folding it again
// changes nothing, and it means the same statement.

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/StatementTokens.h"
#include "transfer/TaskText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzzText(data, size);
    const QString once = SqlToOneLine(text);
    fuzzCheck(!once.contains(QLatin1Char('\n')) && !once.contains(QLatin1Char('\r')), "the folded text is one line", once);
    const QString twice = SqlToOneLine(once);
    fuzzCheck(twice == once, "folding twice gives the text of folding once", once + QStringLiteral("\n---\n") + twice);
    fuzzCheck(statementTokens(once) == statementTokens(text), "the folded text means the same statement",
              text + QStringLiteral("\n---\n") + once);
    return 0;
}
