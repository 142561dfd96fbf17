// The shop: buying and equipping looks, the buy button over the equip button, the coin
// display and the equipped look on the player's ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "menu_fixture.hpp"
#include "menus/change_skin.hpp"
#include "menus/coins_ui.hpp"
#include "menus/product.hpp"
#include "platform/render.hpp"

using namespace platform;

namespace {

class ShopProduct : public MenuFixture {
protected:
    void OpenShop() {
        OpenMenu();
        Tap("ShopTabButton");
    }
    GameObject& Buy(int i) { return Child("Look" + std::to_string(i), "Buy"); }
    GameObject& Equip(int i) { return Child("Look" + std::to_string(i), "Equip"); }
    Product& ProductOf(int i) { return *Obj("Look" + std::to_string(i)).GetComponent<Product>(); }
};

TEST_F(ShopProduct, OnlyTheFirstLookIsOwnedAndEquippedAtFirstStart) {
    OpenShop();
    EXPECT_FALSE(Buy(0).activeSelf());
    EXPECT_FALSE(Equip(0).activeSelf());  // equipped: no equip button
    for (int i = 1; i < 6; ++i) {
        EXPECT_TRUE(Buy(i).activeSelf()) << i;
        // The buy button lies over the equip button and takes the press.
        EXPECT_EQ(engine->ui().HitTest(CentreOf(Equip(i))), &Buy(i)) << i;
    }
}

TEST_F(ShopProduct, BuyingWithExactlyThePriceLeavesNothingAndIsSaved) {
    Arg::storage.coins = 600;
    OpenShop();
    TapAt(CentreOf(Buy(3)));
    EXPECT_EQ(Arg::storage.coins, 0);
    EXPECT_TRUE(Arg::storage.haveWordship[3]);
    EXPECT_FALSE(Buy(3).activeSelf());
    EXPECT_TRUE(Equip(3).activeSelf());
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->coins, 0);
    EXPECT_TRUE(Saved()->haveWordship[3]);
    Frame(4);
    EXPECT_EQ(Count("Покупка"), 1u);
    EXPECT_EQ(Obj("Amount").GetComponent<Label>()->text, "0$");

    // After a restart of the game the look is still owned.
    ResetStatics();
    StartEngine();
    Arg::LoadTheGame();
    OpenShop();
    Frame();
    EXPECT_FALSE(Buy(3).activeSelf());
    EXPECT_TRUE(Equip(3).activeSelf());
    EXPECT_TRUE(Buy(4).activeSelf());
}

TEST_F(ShopProduct, TooFewCoinsMisfireAndChangeNothing) {
    Arg::storage.coins = 599;
    OpenShop();
    const Arg::save before = Arg::storage;
    TapAt(CentreOf(Buy(3)));
    Frame(4);
    EXPECT_EQ(Count("Осечка"), 1u);
    EXPECT_EQ(Count("Покупка"), 0u);
    EXPECT_EQ(Arg::storage, before);
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(Buy(3).activeSelf());
    EXPECT_EQ(Obj("Amount").GetComponent<Label>()->text, "599$");
}

// Seen with the sounds off too: a price above the coins looks out of reach, and a press on
// it shakes it and says why for a moment; earning the coins brings the price within reach.
TEST_F(ShopProduct, PriceOutOfReachLooksSoAndARefusalShows) {
    Arg::storage.coins = 200;
    OpenShop();
    Frame(2);
    auto colour = [&](int i) { return Buy(i).GetComponent<Image>()->color; };
    auto priceColour = [&](int i) { return Buy(i).GetComponentInChildren<Label>()->color; };
    EXPECT_NE(colour(1), colour(2));  // 150$ within reach, 300$ not
    EXPECT_NE(priceColour(1), priceColour(2));
    EXPECT_EQ(colour(2), colour(5));
    GameObject& note = Child("Look2", "NotEnoughCoins");
    EXPECT_FALSE(note.activeInHierarchy());

    // The price shakes on its button.
    GameObject& price = Buy(2).GetComponentInChildren<Label>()->gameObject();
    const float restX = engine->ui().PlacementOf(price).rect.x;
    TapAt(CentreOf(Buy(2)));
    EXPECT_EQ(Arg::storage.coins, 200);
    EXPECT_FALSE(Arg::storage.haveWordship[2]);
    EXPECT_TRUE(note.activeInHierarchy());
    // It says how many coins are missing: the look costs more than the 200 there are.
    EXPECT_EQ(note.GetComponentInChildren<Label>()->text,
              "нужно ещё 100");  // 300 for the look, 200 there
    EXPECT_FALSE(Child("Look1", "NotEnoughCoins").activeInHierarchy());
    float farthest = 0;
    for (int i = 0; i < 20; ++i) {
        Frame();
        farthest = std::max(farthest, std::abs(engine->ui().PlacementOf(price).rect.x - restX));
    }
    EXPECT_GT(farthest, 5);  // it shook
    EXPECT_FLOAT_EQ(engine->ui().PlacementOf(price).rect.x, restX);
    Frame(100);  // two seconds on: gone
    EXPECT_FALSE(note.activeInHierarchy());

    // Shown again by the next refusal, and gone when the page is opened anew.
    TapAt(CentreOf(Buy(2)));
    EXPECT_TRUE(note.activeInHierarchy());
    Escape();
    Tap("ShopTabButton");
    EXPECT_FALSE(note.activeInHierarchy());
    EXPECT_FLOAT_EQ(engine->ui().PlacementOf(price).rect.x, restX);

    Arg::storage.coins = 300;
    Frame();
    EXPECT_EQ(colour(2), colour(1));
    EXPECT_EQ(priceColour(2), priceColour(1));
}

TEST_F(ShopProduct, EquippingHidesItsEquipButtonWithinAStep) {
    Arg::storage.haveWordship[3] = true;
    OpenShop();
    EXPECT_TRUE(Equip(3).activeSelf());
    TapAt(CentreOf(Equip(3)));
    EXPECT_EQ(Arg::storage.indexOfMyWordships, 3);
    EXPECT_EQ(Saved()->indexOfMyWordships, 3);
    EXPECT_FALSE(Equip(3).activeSelf());
    EXPECT_TRUE(Equip(0).activeSelf());  // look 0 can be equipped again
    for (int i : {1, 2, 4, 5}) EXPECT_TRUE(Equip(i).activeSelf()) << i;  // under their buy buttons
}

TEST_F(ShopProduct, AnUnownedLookCannotBeEquipped) {
    OpenShop();
    ProductOf(4).EquipWordship();
    Frame(4);
    EXPECT_EQ(Arg::storage.indexOfMyWordships, 0);
    EXPECT_FALSE(Saved());
    EXPECT_EQ(Count("Кнопка"), 1u);  // the shop tab only
    EXPECT_FALSE(Equip(0).activeSelf());
}

// --- the coin display and the ship's look ---------------------------------------------

class ShopCoins : public MenuFixture {};

TEST_F(ShopCoins, ShowsTheCoinsOwnedAtEveryStep) {
    GameObject& obj = engine->CreateObject("Coins");
    obj.AddComponent<Label>();
    obj.AddComponent<CoinsUI>();
    Arg::storage.coins = 1234;
    Frame();
    EXPECT_EQ(obj.GetComponent<Label>()->text, "1234$");
    Arg::storage.coins = 7;
    Frame();
    EXPECT_EQ(obj.GetComponent<Label>()->text, "7$");
}

class ShopChangeSkin : public MenuFixture {};

TEST_F(ShopChangeSkin, ShowsTheEquippedLookOnASpriteOrAnImage) {
    for (int look : {0, 3, 5}) {
        Arg::storage.indexOfMyWordships = look;
        GameObject& ship = engine->CreateObject("Base");
        ship.AddComponent<SpriteRenderer>().picture = "placeholder";
        ship.AddComponent<ChangeSkin>();
        GameObject& icon = engine->CreateObject("Icon");
        icon.AddComponent<Image>();
        icon.AddComponent<ChangeSkin>();
        Frame();
        const std::string expected = "player_ship_" + std::to_string(look);
        EXPECT_EQ(ship.GetComponent<SpriteRenderer>()->picture, expected);
        EXPECT_EQ(icon.GetComponent<Image>()->picture, expected);
    }
}

}  // namespace
