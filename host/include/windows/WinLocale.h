#pragma once
#include "HostApi.h"
#include "WinTypes.h"

// The thread locale. It starts from the environment (LANG, or LC_ALL / LC_MESSAGES when
// set: de_AT gives German (Austria), fr_CA French (Canada), unset or C gives English
// (United States)) and tests may set it.
HOST_API LCID GetThreadLocale();
HOST_API BOOL SetThreadLocale(LCID locale);
// The locale that an environment language tag such as "de_CH.UTF-8" stands for.
HOST_API LCID hostLocaleFromLanguageTag(const char* tag);
