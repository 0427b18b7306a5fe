// The ball-skin shop: its entries, two a row, in skin order.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/MenuSceneManager.h"
#include "game/menu/ShopItem.h"

namespace game {

using engine::GameObject;

// Clears the list along with the old rows, so no pointer to a removed entry stays in it. One row
// is opened ahead of the loop and another when the current one holds two entries: five skins give
// rows of two, two and one, and an empty skin list leaves one empty row.
void MenuSceneManager::Shop_SetSkins() {
    ShopItemList.clear();
    if (!ShopRowContainerGO) return;
    menuobjects::DestroyChildren(ShopRowContainerGO);
    GameObject* row = engine::Templates::Instantiate(ShopRowPrefab, ShopRowContainerGO);
    int i = 0;
    for (size_t k = 0; k < SkinImageList.size(); ++k) {
        if (i >= ShopItemsPerRow) {
            row = engine::Templates::Instantiate(ShopRowPrefab, ShopRowContainerGO);
            i = 0;
        }
        GameObject* entry = engine::Templates::Instantiate(ShopItemPrefab, row);
        auto* item = entry->GetComponent<ShopItem>();
        if (!item) continue;
        item->menuSceneManager = this;
        item->SkinIndex = static_cast<int>(k);
        item->SkinToShow = SkinImageList[k];
        // Reads the index and picture set above, so it has to come after them.
        item->UpdateItem();
        ShopItemList.push_back(item);
        ++i;
    }
    if (auto* rect = ShopRowContainerGO->GetComponent<engine::RectTransform>())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

// UseSkin calls this after a change, so the entry worn before goes back to "Use".
void MenuSceneManager::Shop_UpdateSkins() {
    for (ShopItem* item : ShopItemList)
        if (item) item->UpdateItem();
}

}  // namespace game
