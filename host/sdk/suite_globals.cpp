// The suite pointers a plug-in acquires through its import table.
#include "host/sdk/AIFilePath.h"
#include "host/sdk/AIMenu.h"
#include "host/sdk/AINotifier.h"
#include "host/sdk/AIPanel.h"
#include "host/sdk/AIPreference.h"
#include "host/sdk/AIRuntime.h"
#include "host/sdk/AIURL.h"
#include "host/sdk/AIUser.h"

AIMenuSuite* sAIMenu = nullptr;
AICommandManagerSuite* sAICommandManager = nullptr;
AINotifierSuite* sAINotifier = nullptr;
AIPanelSuite* sAIPanel = nullptr;
AIPanelFlyoutMenuSuite* sAIPanelFlyoutMenu = nullptr;
AIPreferenceSuite* sAIPreference = nullptr;
AIUserSuite* sAIUser = nullptr;
AIRuntimeSuite* sAIRuntime = nullptr;
AIFoldersSuite* sAIFolders = nullptr;
AIURLSuite* sAIURL = nullptr;
