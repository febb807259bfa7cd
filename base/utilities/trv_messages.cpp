/*
 * Shows the user a German text on saving and recovering the drawing, provided trvFirstReportAt
 * accepts the site and owner.
 */
#include "trv_messages.h"

#include "TRV_COStream.h"
#include "trv_recordframe.h"

void trv_reportCriticalError(TRV_SourceSite site, const char* owner) {
  if (!trvFirstReportAt(site, owner)) return;
  trvBeep << "Kritischer Fehler in Tarplan, speichern Sie die Zeichnung unter anderem Namen, "
             "starten Sie Tarplan neu und \xF6"
             "ffnen Sie die Datei mit 'Wiederherstellen'."
          << endl;
}
