#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "HostApi.h"
#include "WinTypes.h"

namespace host {

struct MessageBoxRecord {
  std::string text;  // single-byte text as shown
  UINT type;
  UINT helpId;
  int answer;
};

// The one service behind every message box of the host and the modules. Nothing is shown:
// each box is logged with the answer it got. The answer comes from the script (answers
// queued by a test, used in order), else from the fixed answer when one is set and the box
// has that button, else the box's default: OK, Ignore, Yes or Retry, whichever it offers.
class HOST_API MessageBoxes {
 public:
  static int show(const char* text, UINT type, UINT helpId);

  static void script(const std::vector<int>& answers);
  static void setFixedAnswer(int answer);  // 0: none
  static const std::vector<MessageBoxRecord>& log();
  static void clearLog();
  // Called for each box after it is logged (the shell prints boxes to stderr).
  static void setObserver(std::function<void(const MessageBoxRecord&)> observer);
  // Clears the script, the fixed answer and the log.
  static void reset();

  // The answer a box of this type gets without script or fixed answer.
  static int defaultAnswer(UINT type);
  // Whether the box type offers the button.
  static bool offers(UINT type, int answer);
};

}  // namespace host
