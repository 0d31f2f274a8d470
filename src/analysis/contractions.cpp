#include "analysis/contractions.h"

namespace snug::analysis {

// The rows run top to bottom, each over the whole line, and each row sees what the rows above it
// made. Two orders matter:
// - An upper-case DON'T is parked as DON|T by the first row and turned back by the last one, so
//   that the bare N'T row never makes "DO NOT" of it: Rufus's "I DON'T KNOW" keeps DON'T as one
//   word, and that word is in no table, so it becomes the object.
// - LET'S comes before the bare 'S row, which would otherwise read it as "LET IS".
// Every search text holds an apostrophe or a bar that its replacement lacks, so each replacement
// removes one of them for good and a row cannot go on replacing for ever.
// There is no lower-case let's row and no row for a lower-case i'm: those fall to the bare rows
// or stay as they are.
const std::array<Contraction, 13> contractions = {{
    {"DON'T", "DON|T"},
    {"'RE", " ARE"},
    {"LET'S", "LET US"},
    {"'S", " IS"},
    {"I'M", "I AM"},
    {"N'T", " NOT"},
    {"I'VE", "I HAVE"},
    {"'re", " are"},
    {"'s", " is"},
    {"I'm", "I am"},
    {"n't", " not"},
    {"I've", "I have"},
    {"DON|T", "DON'T"},
}};

}  // namespace snug::analysis
