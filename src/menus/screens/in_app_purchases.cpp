/*
 * Shows the store's gold packs and handles a tap on one. Prices and quantities come from the
 * Store_Inventroy registered with Game_Controller, matched to this screen's labels by position. A
 * tap starts the buy routine, which waits for the click, checks the pack and the device mode, and
 * then passes the quantity to the store.
 */
#include "menus/screens/in_app_purchases.h"

#include "core/click_routine.h"
#include "core/game_controller.h"
#include "menus/screens/store_inventroy.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT_RECORD(InApp_Purchases::ref_IAP_Meta) {
  r.field("Product_Name", &ref_IAP_Meta::Product_Name);
  r.field("Product_Price", &ref_IAP_Meta::Product_Price);
  r.field("Product_Quantity", &ref_IAP_Meta::Product_Quantity);
}

ENGINE_REFLECT(InApp_Purchases) {
  r.field("ref_IAP_Data", &InApp_Purchases::ref_IAP_Data);
  r.field("notAvailableNotice", &InApp_Purchases::notAvailableNotice);
  r.op("ItemClicked", &InApp_Purchases::ItemClicked);
}

namespace {
// Null until a store has registered, so callers test it each time rather than keep the pointer.
Store_Inventroy* registeredStore() { return Game_Controller::Instance().ref_Store_Inventory.get(); }
}  // namespace

void InApp_Purchases::OnEnable() { showPacks(); }

// Also once the scene has started: a screen shown as the scene opens is
// enabled before the store has registered.
void InApp_Purchases::Start() { showPacks(); }

void InApp_Purchases::showPacks() {
  // Set before the store is looked up, so the notice is right even when no packs can be shown yet.
  engine::setActive(notAvailableNotice, !engine::Device::devMode());
  const Store_Inventroy* store = registeredStore();
  if (!store) return;
  // Stops at the shorter list: with six label rows and four packs, rows 0 to 3 are filled and the
  // last two keep their scene text.
  for (std::size_t i = 0; i < ref_IAP_Data.size() && i < store->ref_IAP_Data.size(); ++i) {
    const auto& pack = store->ref_IAP_Data[i];
    if (ref_IAP_Data[i].Product_Price) ref_IAP_Data[i].Product_Price->text = std::to_string(pack.Product_Price) + " $";
    if (ref_IAP_Data[i].Product_Quantity) ref_IAP_Data[i].Product_Quantity->text = std::to_string(pack.Product_Quantity);
  }
}

void InApp_Purchases::ItemClicked(int Product_Id) { startRoutine("buy", buy(Product_Id)); }

engine::Routine InApp_Purchases::buy(int productId) {
  co_await clickThenWait();
  Store_Inventroy* store = registeredStore();
  // The store is fetched after the wait, not before it, and the id is checked against the store's
  // packs, since those are what is indexed below.
  if (!store || productId < 0 || productId >= static_cast<int>(store->ref_IAP_Data.size())) co_return;
  // Without a payment provider, only development mode grants a pack.
  if (!engine::Device::devMode()) {
    engine::log::info("purchases are not available in this build");
    co_return;
  }
  store->Set_Total_Gold(store->ref_IAP_Data[static_cast<std::size_t>(productId)].Product_Quantity);
}
