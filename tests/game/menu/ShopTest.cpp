/*
 * Takes ball skins through the shop: the offer in a new game, buying, switching to an owned skin,
 * and the skin's way into a level. An item's caption tells its state, with the price for a skin
 * not owned, "Use" for an owned one and "Using" for the one worn. Ownership, the worn skin and the
 * gold live in Informations, which outlasts the menu scene, so the play scene can pick up the
 * choice.
 */
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/board/ObjectPooler.h"
#include "game/menu/ShopItem.h"
#include "game/play/PlaySceneManager.h"
#include "tests/game/menu/MenuFixture.h"

namespace {
std::string Caption(const game::ShopItem& item) {
    return item.CostText->text();
}
}  // namespace

TEST_F(MenuTest, ANewGameWearsSkinZeroAndOffersTheRestForSixHundred) {
    LaunchReturning({});
    ASSERT_EQ(menu->ShopItemList.size(), 22u);
    EXPECT_EQ(Caption(*menu->ShopItemList[0]), "Using");
    EXPECT_TRUE(On(menu->ShopItemList[0]->SelectedGO));
    for (int i = 1; i < 22; ++i) {
        EXPECT_EQ(Caption(*menu->ShopItemList[i]), "600");
        EXPECT_TRUE(menu->ShopItemList[i]->CoinGO->activeSelf());
    }
    // Two a row, in skin order.
    EXPECT_EQ(menu->ShopItemList[0]->gameObject().parent(),
              menu->ShopItemList[1]->gameObject().parent());
    EXPECT_NE(menu->ShopItemList[1]->gameObject().parent(),
              menu->ShopItemList[2]->gameObject().parent());
}

TEST_F(MenuTest, BuyingNeedsSixHundredPaysOnceAndTheNextLevelsBallsWearTheSkin) {
    // One gold short of the price, to test the limit itself; 600 further down is just enough and
    // leaves 0.
    LaunchReturning([] { Informations::TotalGold = 599; });
    menu->SwitchMenuTo(1);
    RunGameSeconds(1);
    game::ShopItem* skin3 = menu->ShopItemList[3];
    Click(skin3->ButtonGO);
    EXPECT_EQ(Informations::TotalGold, 599);
    EXPECT_FALSE((*Informations::BallSkinOwnedList)[3]);
    EXPECT_EQ(Caption(*skin3), "600");

    Informations::TotalGold = 600;
    Click(skin3->ButtonGO);
    EXPECT_EQ(Informations::TotalGold, 0);
    EXPECT_EQ(Informations::CurrentBallSkin, 3);
    EXPECT_EQ(Caption(*skin3), "Using");
    EXPECT_EQ(Caption(*menu->ShopItemList[0]), "Use");
    EXPECT_EQ(menu->GoldText->text(), "0");
    // The player could afford the price again, so an unchanged total shows that the worn skin is
    // not sold twice.
    Informations::TotalGold = 600;
    Click(skin3->ButtonGO);  // in use: no action
    EXPECT_EQ(Informations::TotalGold, 600);
    Informations::TotalGold = 0;
    ASSERT_TRUE(SaveManager::SaveGame().ok);

    // After a restart: owned and worn; going back to skin 0 costs nothing.
    Launch([] { Informations::PlayedALevel = true; });
    EXPECT_TRUE((*Informations::BallSkinOwnedList)[3]);
    EXPECT_EQ(Informations::CurrentBallSkin, 3);
    EXPECT_EQ(Caption(*menu->ShopItemList[3]), "Using");

    // The balls of the next level wear it.
    menu->LoadLevel(1);
    // One frame for the scene change and one more for the new scene to set up its balls.
    eng->RunFrame();
    eng->RunFrame();
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "PlayScene");
    auto* pooler = engine::GameObject::FindObjectOfType<game::ObjectPooler>();
    ASSERT_NE(pooler, nullptr);
    auto* manager =
        engine::GameObject::Find("PlaySceneManager")->GetComponent<game::PlaySceneManager>();
    ASSERT_NE(manager->VisualBall, nullptr);
    // The ball's picture is on its skin child.
    auto* skin = manager->VisualBall->GetChild(2)->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(skin, nullptr);
    // Skin numbers index the pooler's sprite list directly, so skin 3 is entry 3.
    EXPECT_EQ(skin->sprite, pooler->SkinSpritesList[3]);
}

TEST_F(MenuTest, AnOwnedSkinIsTakenIntoUseWithoutGold) {
    LaunchReturning([] {
        (*Informations::BallSkinOwnedList)[3] = true;
        // More than the price, so a wrongly charged 600 would show as 400.
        Informations::TotalGold = 1000;
    });
    EXPECT_EQ(Caption(*menu->ShopItemList[3]), "Use");
    menu->ShopItemList[3]->UseSkin();
    EXPECT_EQ(Informations::CurrentBallSkin, 3);
    EXPECT_EQ(Informations::TotalGold, 1000);
    Launch([] { Informations::PlayedALevel = true; });
    EXPECT_EQ(Informations::CurrentBallSkin, 3);
}
