/*
 * Keeps two pieces of process-wide state behind the MFC-style functions: the module that resources
 * are loaded from and the chain of extension library entries. Entries join the chain when
 * constructed and leave it when destroyed; ending a module deletes its entries.
 */
#include "AfxWin.h"

#include <algorithm>
#include <vector>

#include "HostMessageBoxes.h"
#include "WinModules.h"

namespace {
HINSTANCE& resourceHandle() {
  // Starts as the executable's module and is set on first use, so calls during static
  // initialisation work.
  static HINSTANCE handle = GetModuleHandleA(nullptr);
  return handle;
}
std::vector<CDynLinkLibrary*>& resourceChain() {
  static std::vector<CDynLinkLibrary*> chain;
  return chain;
}
}  // namespace

int AfxMessageBox(LPCTSTR text, UINT type, UINT helpId) {
  return host::MessageBoxes::show(text, type, helpId);
}

HINSTANCE AfxGetResourceHandle() { return resourceHandle(); }

void AfxSetResourceHandle(HINSTANCE module) { resourceHandle() = module; }

HINSTANCE AfxGetInstanceHandle() { return GetModuleHandleA(nullptr); }

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module) {
  // A repeated call keeps the module of the first one.
  if (state.bInitialized) return TRUE;
  state.hModule = module;
  state.hResource = module;
  state.bInitialized = TRUE;
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL) {
  if (!state.bInitialized) return;
  auto& chain = resourceChain();
  // Collected first because each destructor erases its entry from the chain, which would
  // invalidate the loop over it. The entries must have been created with new.
  std::vector<CDynLinkLibrary*> ended;
  for (CDynLinkLibrary* entry : chain)
    if (entry->m_hModule == state.hModule) ended.push_back(entry);
  for (CDynLinkLibrary* entry : ended) delete entry;
  state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL)
    : m_hModule(state.hModule), m_hResource(state.hResource) {
  resourceChain().push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
  auto& chain = resourceChain();
  chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
}

int hostResourceChainLength() { return static_cast<int>(resourceChain().size()); }
