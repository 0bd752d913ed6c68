#include "ui/OpenScene.h"

#include "flow/GlobalValue.h"
#include "host/data/SceneManager.h"
#include "ui/MainMenuHomeScene.h"

void OpenScene::Open() {
  GlobalValue::levelPlaying = -1;
  if (MainMenuHomeScene* home = MainMenuHomeScene::Instance.get())
    home->LoadScene(sceneName);
  else
    host::SceneManager::loadSceneAsync(sceneName);
}
