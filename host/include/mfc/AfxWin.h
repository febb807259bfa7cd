#pragma once
#include "CString.h"
#include "HostApi.h"
#include "WinTypes.h"

// The MFC stand-in: message boxes, the current resource handle and the extension-module
// records of the modules.

// Shows a box through the host's message-box service with the host's standard title;
// answers the button pressed.
HOST_API int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);

// The module whose string resources CString::LoadString reads. It starts as the program.
HOST_API HINSTANCE AfxGetResourceHandle();
HOST_API void AfxSetResourceHandle(HINSTANCE module);
HOST_API HINSTANCE AfxGetInstanceHandle();

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized = FALSE;
  HMODULE hModule = nullptr;
  HMODULE hResource = nullptr;
};

// Registers a module as an extension module; once per record.
HOST_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
HOST_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);

// An entry of the resource chain; made with new and kept by the host until the module's
// extension record ends.
class HOST_API CDynLinkLibrary {
 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system = FALSE);
  virtual ~CDynLinkLibrary();
  HMODULE m_hModule;
  HMODULE m_hResource;
};

// Number of entries in the resource chain (tests).
HOST_API int hostResourceChainLength();
