#include "analysis/word_classes.h"

#include <iterator>

#include "common/text.h"

namespace snug::analysis {

namespace {

// Verbs, mostly in the base form. A few past forms and participles stand here too, and some words
// that are no verbs at all (DOWN, ALONG, WORRIES); being here, they are never taken as the topic.
// KEEP and DRINK appear twice; membership does not care.
constexpr std::string_view verb_words_table[] = {
    "LIKE",     "DISLIKE",   "LOVE",   "HATE",   "SLEEP",   "PUMP",      "MAKE",    "WEAR",
    "RENOUNCE", "SHORTEN",   "KEEP",   "FEED",   "DESCEND", "CONVERT",   "KEEP",    "OPEN",
    "EAT",      "READ",      "DRY",    "KILL",   "MEND",    "CAUSE",     "SIT",     "SAT",
    "CLOSE",    "TAKE",      "RUN",    "JUMP",   "SKIP",    "HOP",       "BREAK",   "INVENT",
    "DISCOVER", "EXPLORE",   "PUNCH",  "KICK",   "IGNITE",  "CHAT",      "WRITE",   "TALK",
    "LISTEN",   "WHISTLE",   "SHOUT",  "SCREAM", "DRINK",   "BATHE",     "WASH",    "CROSS",
    "ENTER",    "CLIMB",     "TIE",    "CROUCH", "CRAWL",   "BREATHE",   "SNIFF",   "SPIT",
    "GO",       "PUT",       "DRINK",  "LOOK",   "TURN",    "BORN",      "LEAVE",   "FUCK",
    "URINATE",  "SMOKE",     "LIGHT",  "DESIGN", "DRAW",    "PAINT",     "BOIL",    "STRAIN",
    "POUR",     "TELEPHONE", "PHONE",  "CALL",   "DRESS",   "CUT",       "SAW",     "GONE",
    "STUDY",    "FOLD",      "PLAY",   "PAY",    "EARN",    "MEET",      "MET",     "LIVE",
    "DWELL",    "BEEN",      "HEAR",   "HEARD",  "SING",    "SUNG",      "DEVELOP", "STIR",
    "SEE",      "SEEN",      "RING",   "FEEL",   "FELT",    "DIED",      "HUNT",    "ASK",
    "STAY",     "KISS",      "CUDDLE", "GIVE",   "BUY",     "BOUGHT",    "LICK",    "TASTE",
    "ADMIRE",   "PROVIDE",   "COME",   "BUILD",  "BUILT",   "REFERENCE", "WENT",    "CONSTRUCT",
    "LEAN",     "WALK",      "CARRY",  "RIDE",   "ORBIT",   "DRIVE",     "DROVE",   "DOWN",
    "ALONG",    "SHALL",     "SHOULD", "THINK",  "THOUGHT", "GOT",       "GET",     "LEND",
    "LENT",     "HAVE",      "HAS",    "HAD",    "SUGGEST", "PROGRAM",   "SHAG",    "SCREW",
    "WORRIES"};
static_assert(std::size(verb_words_table) == 145);

// Question words and the auxiliaries that open questions.
constexpr std::string_view question_words_table[] = {
    "WHAT", "WHEN", "HOW", "WHY",   "WHERE", "WHO",  "DO",  "DOES", "ARE",    "IS",
    "WAS",  "CAN",  "AM",  "WHICH", "HAVE",  "WILL", "DID", "HAS",  "SHOULD", "IF"};
static_assert(std::size(question_words_table) == 20);

// Articles, conjunctions, answers and fillers.
constexpr std::string_view function_words_table[] = {
    "IS",       "THE",     "A",     "AN",      "ARE",   "TOO",   "ALSO", "OF",      "COME",
    "FROM",     "ITS",     "THEIR", "THAT",    "ABOUT", "THING", "THIS", "BECAUSE", "YES",
    "YEAH",     "NO",      "NAH",   "NOPE",    "NOT",   "DUNNO", "BUT",  "THEN",    "WERE",
    "PROBABLY", "WELCOME", "ANY",   "VERSION", "KNOW",  "KNOWS"};
static_assert(std::size(function_words_table) == 33);

// Adjectives; object extraction also passes over the adverbs made from them.
constexpr std::string_view adjective_words_table[] = {
    "FAST",        "SLOW",     "ROUND",    "SQUARE",   "HAIRY",     "BALD",        "FRIGHTENING",
    "INTERESTED",  "SHY",      "NICE",     "HORRIBLE", "LOVELY",    "INTERESTING", "PRETTY",
    "BEAUTIFUL",   "BLONDE",   "BRUNETTE", "SEXY",     "SHINY",     "DULL",        "BORING",
    "CAREFUL",     "HARD",     "SOFT",     "GENTLE",   "QUICK",     "LIGHT",       "HEAVY",
    "RADIOACTIVE", "METALLIC", "TIRED",    "GASEOUS",  "BRIGHT",    "SWEET",       "SOUR",
    "BITTER",      "GOOD",     "BAD",      "DRUNK",    "STUPID",    "MUTUAL",      "GORGEOUS",
    "GREAT",       "SMASHING", "OKAY",     "OK",       "DANGEROUS", "QUITE",       "NOTHING",
    "BETTER"};
static_assert(std::size(adjective_words_table) == 50);

// Sizes.
constexpr std::string_view size_words_table[] = {"BIG",   "SMALL", "FAT",    "THIN", "TALL",
                                                 "SHORT", "LARGE", "PETITE", "TINY"};
static_assert(std::size(size_words_table) == 9);

// Colours.
constexpr std::string_view colour_words_table[] = {
    "BLACK",  "BLUE",   "RED",   "YELLOW",  "ORANGE", "GREEN", "BROWN",
    "GINGER", "PURPLE", "MAUVE", "SILVERY", "SILVER", "GOLD",  "CYAN"};
static_assert(std::size(colour_words_table) == 14);

// Quantities and numbers. FOURTY is spelt so, and FORTY is not here: a line about forty years
// makes FORTY its topic.
constexpr std::string_view quantity_words_table[] = {
    "ALL",     "SOME",    "FEW",       "MANY",     "MOST",     "COUPLE", "NEXT",     "PREVIOUS",
    "ONE",     "TWO",     "THREE",     "FOUR",     "EVERY",    "LAST",   "FIVE",     "SIX",
    "SEVEN",   "EIGHT",   "NINE",      "TEN",      "ELEVEN",   "TWELVE", "THIRTEEN", "FOURTEEN",
    "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN", "TWENTY", "THIRTY",   "FOURTY",
    "FIFTY",   "SIXTY",   "SEVENTY",   "EIGHTY",   "NINETY"};
static_assert(std::size(quantity_words_table) == 37);

// Pronouns. IT is deliberately missing: it stands for the last object (see find_object).
constexpr std::string_view pronoun_words_table[] = {"THEM", "THEY", "WE",  "HIM", "HER",  "US",
                                                    "HE",   "I",    "YOU", "MY",  "YOUR", "ME"};
static_assert(std::size(pronoun_words_table) == 12);

// Prepositions of place and directions. THERE is here, HERE is not.
constexpr std::string_view place_words_table[] = {
    "IN",    "ON",    "BESIDE", "EAST", "WEST", "NORTH", "SOUTH",  "UNDER", "UP",  "DOWN",
    "BELOW", "ABOVE", "RIGHT",  "LEFT", "OVER", "INTO",  "AROUND", "TO",    "OFF", "THERE"};
static_assert(std::size(place_words_table) == 20);

// Whole word against whole entry: no prefixes, plurals or stems, so DRINKS is no verb. Only a-z
// fold to A-Z; a word with anything attached (a hyphen, a quote mark) matches nothing.
int in_table(std::span<const std::string_view> table, std::string_view word) {
  for (std::string_view entry : table)
    if (equals_ignoring_case(word, entry)) return 1;
  return 0;
}

}  // namespace

const std::span<const std::string_view> verb_words{verb_words_table};
const std::span<const std::string_view> question_words{question_words_table};
const std::span<const std::string_view> function_words{function_words_table};
const std::span<const std::string_view> adjective_words{adjective_words_table};
const std::span<const std::string_view> size_words{size_words_table};
const std::span<const std::string_view> colour_words{colour_words_table};
const std::span<const std::string_view> quantity_words{quantity_words_table};
const std::span<const std::string_view> pronoun_words{pronoun_words_table};
const std::span<const std::string_view> place_words{place_words_table};

int is_verb(std::string_view word) { return in_table(verb_words, word); }
int is_function_word(std::string_view word) { return in_table(function_words, word); }
int is_quantity(std::string_view word) { return in_table(quantity_words, word); }
int is_colour(std::string_view word) { return in_table(colour_words, word); }
int is_size(std::string_view word) { return in_table(size_words, word); }
int is_place_word(std::string_view word) { return in_table(place_words, word); }
int is_pronoun(std::string_view word) { return in_table(pronoun_words, word); }

}  // namespace snug::analysis
