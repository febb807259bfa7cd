#pragma once
// Links of the reinforcement records that are neither tree nor chain, as a damaged file may
// leave them: a mesh field's MPOS mesh lines, which must name curves other than mesh fields
// (a mesh field's drawing crosses them, and a mesh field drawn there would cross its own lines
// again), and its label entries; the mesh parameters' grades, each kept under the block of a
// layout; a bar-mark view's text-block and label entries; a coupler's, thread's or nut's view.
// Label and text-block entries are each kept under a viewport or the null id. A link
// that names its own record or an object of the wrong kind is damage, found once the whole
// drawing is read, named and dropped; a null mesh line, which a line erased since leaves, is
// dropped in a notice. Links to nothing that opens, to proxies and to other drawings are left
// to the walks, which pass them over.
class AcDbDatabase;

// Every record of these kinds that the drawing's file brought (noted by its reader with
// trvNoteRecordLinksRead): each damaged link is dropped and told as damage of the read, a null
// mesh line as a notice.
void trvRepairRecordLinks(AcDbDatabase* db);
