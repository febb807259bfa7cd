#pragma once
#include <cstddef>

#include "HostApi.h"

// Prints on the host's command line (see HostCommandLine.h), formatted by the host's
// printf routine (HostFormat.h). Answers the number of characters written.
HOST_API int acutPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Memory that the host hands to a caller, and the caller gives back.
HOST_API void* acad_malloc(std::size_t size);
HOST_API void acad_free(void* memory);

struct resbuf;
// A new node of the type with a cleared value; freed with acutRelRb.
HOST_API resbuf* acutNewRb(int restype);
// Frees a whole chain with its texts and chunks; answers RTNORM.
HOST_API int acutRelRb(resbuf* chain);

// A chain built from (type, value) pairs, ended by a type of 0. The value's C type follows
// the type's kind (HostResbuf.h): texts const char* (copied; RTSTR and the text groups),
// reals double, points const double* (three coordinates; RTPOINT, RT3DPOINT and the point
// groups), 16-bit integers int, 32-bit integers std::int32_t (RTLONG, groups 90-99, ...),
// 64-bit integers std::int64_t (groups 160-169), entity names const std::int32_t* (two words;
// RTENAME, RTPICKS, groups 320-369, 480, 481), binary groups const ads_binary* (copied).
// RTDXF0 stands for group 0, whose value is a text: the node gets type 0. RTLB, RTLE, RTDOTE,
// RTNIL, RTT, RTVOID and RTNONE take no value. A type without a kind or a null text, point,
// name or chunk gives null, with nothing left behind.
// The caller frees the chain with acutRelRb.
HOST_API resbuf* acutBuildList(int type, ...);

// RTNORM when the string matches the wildcard pattern, RTERROR when it does not (also for
// a null string or pattern). Byte-wise and case-sensitive, as the host's WCMATCH:
//   *  any sequence, also empty      ?  any one character
//   #  a digit 0-9                   @  an ASCII letter
//   .  a character that is no ASCII letter or digit
//   [...]  one of the characters, with ranges a-z; [~...] one character not among them
//          (a ']' right after '[' or '[~' is a member; an unclosed '[' is a plain character)
//   `  takes the next character literally
//   ,  separates alternatives; the string matches when one of them matches
//   ~  at the start of an alternative: the alternative matches what the rest does not
HOST_API int acutWcMatch(const char* string, const char* pattern);
