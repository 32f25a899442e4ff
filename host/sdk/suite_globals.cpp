// The suite pointers a plug-in acquires through its import table.
#include "host/sdk/AIDrawArt.h"
#include "host/sdk/AIFolders.h"
#include "host/sdk/AIMenu.h"
#include "host/sdk/AINotifier.h"
#include "host/sdk/AIPanel.h"
#include "host/sdk/AIPreference.h"
#include "host/sdk/AIRuntime.h"
#include "host/sdk/AIURL.h"
#include "host/sdk/AIUser.h"

const AIMenuSuite* sAIMenu = nullptr;
const AICommandManagerSuite* sAICommandManager = nullptr;
const AINotifierSuite* sAINotifier = nullptr;
const AIPanelSuite* sAIPanel = nullptr;
const AIPanelFlyoutMenuSuite* sAIPanelFlyoutMenu = nullptr;
const AIPreferenceSuite* sAIPreference = nullptr;
const AIUserSuite* sAIUser = nullptr;
const AIRuntimeSuite* sAIRuntime = nullptr;
const AIFoldersSuite* sAIFolders = nullptr;
const AIURLSuite* sAIURL = nullptr;
const AIDrawArtSuite* sAIDrawArt = nullptr;
