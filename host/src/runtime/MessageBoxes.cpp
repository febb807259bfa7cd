/*
 * Answers message boxes in code: a box gets its answer from the queued script first, then from the
 * fixed answer if its type offers that button, then from a default for the type. Each box is then
 * logged and passed to the observer. All calls share one static state.
 */
#include "HostMessageBoxes.h"

namespace host {

namespace {
struct State {
  std::deque<int> script;
  // 0 means none is set.
  int fixedAnswer = 0;
  std::vector<MessageBoxRecord> log;
  std::function<void(const MessageBoxRecord&)> observer;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

bool MessageBoxes::offers(UINT type, int answer) {
  switch (type & MB_TYPEMASK) {
    case MB_OK: return answer == IDOK;
    case MB_OKCANCEL: return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL: return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO: return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL: return answer == IDRETRY || answer == IDCANCEL;
    default: return answer == IDOK;
  }
}

// The first listed answer the type offers wins: MB_ABORTRETRYIGNORE gives IDIGNORE, which stands
// before IDRETRY.
int MessageBoxes::defaultAnswer(UINT type) {
  for (int answer : {IDOK, IDIGNORE, IDYES, IDRETRY})
    if (offers(type, answer)) return answer;
  return IDOK;
}

int MessageBoxes::show(const char* text, UINT type, UINT helpId) {
  State& s = state();
  int answer;
  // A scripted answer is consumed without checking it against the type.
  if (!s.script.empty()) {
    answer = s.script.front();
    s.script.pop_front();
  } else if (s.fixedAnswer != 0 && offers(type, s.fixedAnswer)) {
    answer = s.fixedAnswer;
  } else {
    answer = defaultAnswer(type);
  }
  s.log.push_back(MessageBoxRecord{text ? text : "", type, helpId, answer});
  // The reference points into the log, so a later show or clearLog can invalidate it.
  if (s.observer) s.observer(s.log.back());
  return answer;
}

void MessageBoxes::script(const std::vector<int>& answers) {
  state().script.insert(state().script.end(), answers.begin(), answers.end());
}

void MessageBoxes::setFixedAnswer(int answer) { state().fixedAnswer = answer; }

const std::vector<MessageBoxRecord>& MessageBoxes::log() { return state().log; }

void MessageBoxes::clearLog() { state().log.clear(); }

void MessageBoxes::setObserver(std::function<void(const MessageBoxRecord&)> observer) {
  state().observer = std::move(observer);
}

// The observer stays set.
void MessageBoxes::reset() {
  state().script.clear();
  state().fixedAnswer = 0;
  state().log.clear();
}

}  // namespace host
