// Result-buffer lists and wildcard matching of the acut family.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "AcUt.h"
#include "HostResbuf.h"

namespace {

// Gives the node its own copy, so the caller's text may change or go away afterwards. The text
// must not be null.
char* copyText(const char* text) {
  const std::size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(acad_malloc(n));
  std::memcpy(copy, text, n);
  return copy;
}

// After one of these codes acutBuildList reads no value. A code missing here would make it take
// the next type as a value and misread the rest of the arguments.
bool takesNoValue(int type) {
  return type == RTLB || type == RTLE || type == RTDOTE || type == RTNIL || type == RTT ||
         type == RTVOID || type == RTNONE;
}

// Fills the node's value from the next argument; false when the argument is unusable.
bool fillValue(resbuf* node, int type, va_list& args) {
  // The type code alone decides what va_arg reads, so the caller must pass exactly the matching C
  // type.
  switch (hostResbufKind(type)) {
    case HostResbufKind::kText: {
      const char* text = va_arg(args, const char*);
      if (text == nullptr) return false;
      node->resval.rstring = copyText(text);
      return true;
    }
    case HostResbufKind::kReal:
      node->resval.rreal = va_arg(args, double);
      return true;
    case HostResbufKind::kPoint: {
      const double* point = va_arg(args, const double*);
      if (point == nullptr) return false;
      // Reads three doubles, so even a flat point needs its third coordinate.
      for (int i = 0; i < 3; ++i) node->resval.rpoint[i] = point[i];
      return true;
    }
    case HostResbufKind::kInt16:
      // A short passed through an ellipsis arrives as an int, so it is read as int and then
      // narrowed.
      node->resval.rint = static_cast<short>(va_arg(args, int));
      return true;
    case HostResbufKind::kInt32:
      node->resval.rlong = va_arg(args, std::int32_t);
      return true;
    case HostResbufKind::kInt64:
      node->resval.mnInt64 = va_arg(args, std::int64_t);
      return true;
    case HostResbufKind::kEntityName: {
      const std::int32_t* name = va_arg(args, const std::int32_t*);
      if (name == nullptr) return false;
      node->resval.rlname[0] = name[0];
      node->resval.rlname[1] = name[1];
      return true;
    }
    case HostResbufKind::kBinary: {
      const ads_binary* chunk = va_arg(args, const ads_binary*);
      if (chunk == nullptr || chunk->clen < 0 || (chunk->clen > 0 && chunk->buf == nullptr)) return false;
      // An empty chunk is accepted: nothing is allocated and the node keeps the value it had from
      // acutNewRb.
      if (chunk->clen > 0) {
        node->resval.rbinary.buf = static_cast<char*>(acad_malloc(static_cast<std::size_t>(chunk->clen)));
        std::memcpy(node->resval.rbinary.buf, chunk->buf, static_cast<std::size_t>(chunk->clen));
        node->resval.rbinary.clen = chunk->clen;
      }
      return true;
    }
    case HostResbufKind::kNone:
      break;
  }
  // A type without a known kind ends here, and acutBuildList then drops the whole list.
  return false;
}

// ---- wildcards ----

// One pattern element: a single character test, or a star.
struct Token {
  enum Kind { kStar, kAny, kDigit, kAlpha, kNonAlnum, kLiteral, kSet };
  explicit Token(Kind k) : kind(k) {}

  Kind kind;
  unsigned char literal = 0;
  bool negated = false;
  // Inclusive low and high ends. A single character is stored with both ends equal.
  std::vector<std::pair<unsigned char, unsigned char>> ranges;  // kSet

  // Digits and letters are the ASCII ones whatever the locale, so an accented letter counts as
  // non-alphanumeric. Unsigned characters keep the range tests in order above 127.
  bool matches(unsigned char c) const {
    const bool digit = c >= '0' && c <= '9';
    const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    switch (kind) {
      case kAny: return true;
      case kDigit: return digit;
      case kAlpha: return alpha;
      case kNonAlnum: return !digit && !alpha;
      case kLiteral: return c == literal;
      case kSet: {
        bool in = false;
        for (const auto& [low, high] : ranges) in = in || (c >= low && c <= high);
        // For the set [~a-c], 'b' is in the range and negated, so it fails, while 'x' is outside
        // and passes.
        return in != negated;
      }
      // matchTokens deals with stars before it calls this.
      case kStar: break;
    }
    return false;
  }
};

struct Alternative {
  bool negated = false;
  std::vector<Token> tokens;
};

// Parses a bracket set starting at pattern[i] == '['. Answers false (and leaves i) when the
// set is not closed.
bool parseSet(const std::string& pattern, std::size_t& i, Token& token) {
  std::size_t j = i + 1;
  token = Token(Token::kSet);
  if (j < pattern.size() && pattern[j] == '~') {
    token.negated = true;
    ++j;
  }
  bool first = true;
  for (; j < pattern.size(); ++j) {
    unsigned char c = static_cast<unsigned char>(pattern[j]);
    // A ']' in first place is a member, not the end: "[]a]" accepts ']' or 'a'.
    if (c == ']' && !first) break;
    first = false;
    if (c == '`' && j + 1 < pattern.size()) c = static_cast<unsigned char>(pattern[++j]);
    // A range: a '-' between two members.
    if (j + 2 < pattern.size() && pattern[j + 1] == '-' && pattern[j + 2] != ']') {
      // In "[a-c]" j stands on 'a', the range a to c is stored and j moves on to 'c'. In "[a-]"
      // the ']' after the dash rules out a range, so 'a' and '-' are stored singly.
      unsigned char high = static_cast<unsigned char>(pattern[j + 2]);
      j += 2;
      if (high == '`' && j + 1 < pattern.size()) high = static_cast<unsigned char>(pattern[++j]);
      token.ranges.emplace_back(c, high);
    } else {
      token.ranges.emplace_back(c, c);
    }
  }
  if (j >= pattern.size()) return false;
  i = j;  // on the closing ']'
  return true;
}

// "~A*,B#" becomes two alternatives: a negated one with 'A' and a star, then one with 'B' and a
// digit. An empty pattern gives one alternative without tokens, which matches only empty text.
std::vector<Alternative> parsePattern(const std::string& pattern) {
  std::vector<Alternative> alternatives(1);
  bool atStart = true;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    Alternative& current = alternatives.back();
    if (c == ',') {
      // This may move the elements, so current must not be used afterwards in this round.
      alternatives.emplace_back();
      atStart = true;
      continue;
    }
    // Negates only at the start of an alternative; elsewhere '~' is a literal.
    if (c == '~' && atStart) {
      current.negated = true;
      atStart = false;
      continue;
    }
    atStart = false;
    Token token(Token::kLiteral);
    switch (c) {
      case '*': token.kind = Token::kStar; break;
      case '?': token.kind = Token::kAny; break;
      case '#': token.kind = Token::kDigit; break;
      case '@': token.kind = Token::kAlpha; break;
      case '.': token.kind = Token::kNonAlnum; break;
      case '`':
        // A backquote at the very end stands for itself.
        token.literal = static_cast<unsigned char>(i + 1 < pattern.size() ? pattern[++i] : c);
        break;
      case '[':
        // A closed set is consumed whole, so a comma inside it does not split the pattern. If it
        // is not closed, i has not moved, and the token, which parseSet has overwritten, is
        // rebuilt as a plain '['.
        if (!parseSet(pattern, i, token)) {
          token = Token(Token::kLiteral);
          token.literal = '[';
        }
        break;
      default: token.literal = static_cast<unsigned char>(c); break;
    }
    current.tokens.push_back(std::move(token));
  }
  return alternatives;
}

// Classic star matching with backtracking to the last star: O(length of text x tokens).
bool matchTokens(const std::vector<Token>& tokens, const char* text) {
  const std::size_t n = std::strlen(text);
  std::size_t t = 0, s = 0;
  std::size_t starToken = SIZE_MAX, starText = 0;
  while (s < n) {
    if (t < tokens.size() && tokens[t].kind == Token::kStar) {
      starToken = t++;
      starText = s;
    } else if (t < tokens.size() && tokens[t].matches(static_cast<unsigned char>(text[s]))) {
      ++t;
      ++s;
    } else if (starToken != SIZE_MAX) {
      // The last star takes one more character and matching resumes behind it. For "*ab" and
      // "aab", 'b' first fails on the second 'a'; the star then takes the first 'a' and the rest
      // matches.
      t = starToken + 1;
      s = ++starText;
    } else {
      return false;
    }
  }
  while (t < tokens.size() && tokens[t].kind == Token::kStar) ++t;
  // The text is used up here, so a remaining token that is not a star means no match.
  return t == tokens.size();
}

}  // namespace

// Arguments are type codes, each followed by its value if it has one, and a zero type ends them.
// Null means an empty list or an unusable value; otherwise the caller releases the list with
// acutRelRb.
resbuf* acutBuildList(int type, ...) {
  va_list args;
  va_start(args, type);
  resbuf* head = nullptr;
  resbuf** tail = &head;
  bool ok = true;
  for (; type != 0; type = va_arg(args, int)) {
    // Zero ends the arguments, so a node of type 0 has to be requested as RTDXF0.
    const int nodeType = type == RTDXF0 ? 0 : type;
    // The node is linked before it is filled, so that a failure releases it together with the
    // earlier ones.
    resbuf* node = acutNewRb(nodeType);
    *tail = node;
    tail = &node->rbnext;
    if (takesNoValue(type)) continue;
    if (!fillValue(node, nodeType, args)) {
      ok = false;
      break;
    }
  }
  va_end(args);
  if (!ok) {
    acutRelRb(head);
    return nullptr;
  }
  return head;
}

// One matching alternative is enough, and case matters. For "BOX" and "~A*" the tokens do not
// match but the alternative is negated, so the two values differ and the result is RTNORM.
int acutWcMatch(const char* string, const char* pattern) {
  if (string == nullptr || pattern == nullptr) return RTERROR;
  for (const Alternative& alternative : parsePattern(pattern)) {
    if (matchTokens(alternative.tokens, string) != alternative.negated) return RTNORM;
  }
  return RTERROR;
}
