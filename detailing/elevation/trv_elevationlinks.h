#pragma once
// The links between elevation marks and their chains as a damaged file may leave them: a
// mark's chain link that names the mark itself or an object that is no chain (another mark,
// which may name it back), and a chain's mark list that names the chain itself or an object
// that is no mark. Such a link is damage: it is named and, when fixed, dropped. A mark whose
// chain link is dropped once its drawing is read takes the one chain of the drawing that lists
// it, if there is exactly one; a chain keeps no empty places, so a dropped entry leaves its
// list. Links to nothing that opens, to proxies and to other drawings are left to the host and
// to the audit's own checks.
#include <functional>
#include <map>
#include <vector>

#include "AcDb.h"
#include "AcDbObjectId.h"
#include "CString.h"

class AcDbAuditInfo;
class AcDbDatabase;
class AcDbObject;

// The link ("chain link", "mark 2 of 7"), what is wrong with it, and what the fix did with it
// (empty when not fixing).
using TRV_ElevationLinkReport =
    std::function<void(const CString& link, const CString& damage, const CString& done)>;
// For each mark, the chains that list it.
using TRV_ChainsListing = std::map<AcDbObjectId, std::vector<AcDbObjectId>>;

// What is wrong with the link from `owner` to `id` (a mark's chain link when `toChain`, else an
// entry of a chain's list): empty when it is sound or names nothing this check judges.
CString trvElevationLinkDamage(const AcDbObject& owner, const AcDbObjectId& id, bool toChain);
// The damaged links that a mark or chain holds (none for other classes), each reported; with
// `fix` each is dropped, which needs the object open for write, and a mark takes the one chain
// `listing` names for it, if given. Answers how many there are.
int trvCheckElevationLinks(AcDbObject& object, bool fix, const TRV_ElevationLinkReport& report,
                           const TRV_ChainsListing* listing = nullptr);
// The same inside an audit: each damaged link is counted, named and dropped when the audit
// fixes. Answers the number found.
int trvAuditElevationLinks(AcDbObject& object, AcDbAuditInfo* info);
// A mark or chain read from a file notes itself for the check that runs once its drawing is read.
void trvNoteElevationLinksRead(const AcDbObject& object, AcDb::FilerType filerType);
// A chain read from a file whose list of `count` entries held null ones (at the places given,
// counted from 0), which its reader left out: the check names them.
void trvNoteNullChainEntries(const AcDbObject& chain, AcDb::FilerType filerType, int count,
                             const std::vector<int>& places);
// Every mark and chain the drawing's file brought, once the whole drawing is read: each damaged
// link is dropped (a mark taking the chain that lists it) and told as damage of the read. A
// chain's entry that is null, names the chain itself or no mark, or names a mark listed again
// further on (it is kept at its last place) is damage too; where a mark names the chain but
// the chain no longer lists it, the mark is put back in the place of such an entry, in the
// order of the marks' handles, so that chain and marks agree.
void trvRepairElevationLinks(AcDbDatabase* db);
