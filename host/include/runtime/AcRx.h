#pragma once

// Codes of the host's application messages and of the answers to them. The types hold
// any integer: codes the host does not name reach the modules too.
namespace AcRx {
enum AppMsgCode : int {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
};

enum AppRetCode : int {
  kRetOK = 0,
  kRetError = 3,
};

enum Ordering : int {
  kLessThan = -1,
  kEqual = 0,
  kGreaterThan = 1,
  kNotOrderable = 2,
};
}  // namespace AcRx

// The interface version a module answers from acrxGetApiVersion; the host's dynamic linker
// refuses a module that answers another one.
constexpr int kHostApiVersion = 16;
