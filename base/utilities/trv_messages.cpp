#include "trv_messages.h"

#include "TRV_COStream.h"

void trv_reportCriticalError(bool& reported) {
  if (reported) return;
  reported = true;
  trvBeep << "Kritischer Fehler in Tarplan, speichern Sie die Zeichnung unter anderem Namen, "
             "starten Sie Tarplan neu und \xF6"
             "ffnen Sie die Datei mit 'Wiederherstellen'."
          << endl;
}
