#pragma once
// The links between the reinforcement objects as a damaged file may leave them: a bar mark's
// laying lines and views, a laying view's parent and children. The tree is bar mark, laying
// line, set of bars, single bar, with bar-mark views beside the layings. A link that names its
// own object, one above it in the tree (the list then leads back to its owner), one whose lists
// lead back to its owner, or an object that cannot stand there is damage: it is named and, when
// fixed, dropped (a list keeps the place as a null id). A variable-length table's link to
// its bar mark that names itself or another kind is damage too, and kept as read. Links to
// nothing that opens, to proxies and to other drawings are left to the walks, which pass them
// over.
#include <functional>

#include "CString.h"
#include "trv_rein_api.h"

class AcDbAuditInfo;
class AcDbDatabase;
class AcDbObject;

using TRV_LinkReport = std::function<void(const CString& link, const CString& damage)>;

// The damaged links that `object` holds (none for other classes), each reported as the link
// ("child 2 of 9") and what is wrong with it; with `fix` each is dropped, which needs the object
// open for write. Answers how many there are.
TRV_REIN_API int trvCheckLinks(AcDbObject& object, bool fix, const TRV_LinkReport& report);
// The same inside an audit: each damaged link is counted, described, and dropped when the
// audit fixes. Answers the number found.
TRV_REIN_API int trvAuditLinks(AcDbObject& object, AcDbAuditInfo* info);
// Every bar mark, laying view and table the drawing's file brought, once the whole drawing is read:
// each damaged link is dropped and told as damage of the read.
TRV_REIN_API void trvRepairDrawingLinks(AcDbDatabase* db);
