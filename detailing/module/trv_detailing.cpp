/*
 * Fetches the module's texts by handing their ids to trvLoadString.
 */
#include "trv_detailing.h"

#include "CString.h"
#include "trv_moduleglue.h"

CString trvDetString(TRV_DetString id) { return trvLoadString(id, ""); }
