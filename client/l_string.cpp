/*
 * Gathers the keys declared in LString into one array that can be walked by index, and asks
 * LocalizedDict to load the text tables by name. The array and the loaders are independent: All()
 * works without any table loaded, and loading a table does not change the array.
 */
#include "client/l_string.h"

#include "framework/localization/localized_dict.h"

namespace GameClient {

// Returns a bare pointer without a length, so callers have to bound their loop with COUNT: valid
// indexes run from 0 to 52.
const std::string_view* LString::All() {
    // Being static, the array outlives the call and the returned pointer stays valid for the whole
    // program. Its size is fixed by COUNT: one entry too many does not compile, but one too few
    // does, and leaves an empty view at the end. A new key therefore needs its constant, its entry
    // here in the same position, and a higher COUNT.
    static constexpr std::string_view kAll[COUNT] = {
        LString::QuillAdDialog_Content_BtnReward_Text,
        LString::Wicket_Login_Title,
        LString::Wicket_Login_UserName_UserNameInit,
        LString::Wicket_Login_Password_PasswordInit,
        LString::Wicket_Login_LoginButton_Text,
        LString::Wicket_Login_QuickLoginButton_Text,
        LString::Wicket_Login_FindPasswordButton,
        LString::Wicket_Login_RegisterButton_Text,
        LString::Wicket_Register_Title,
        LString::Wicket_Register_UserName_UserNameInit,
        LString::Wicket_Register_Password_PasswordInit,
        LString::Wicket_Register_Check_PasswordInit,
        LString::Wicket_Register_UserAgreement,
        LString::Wicket_FindPassword_Tip,
        LString::QRCodeDialog_Pos_Tip,
        LString::GAMECLIENT_WICKETLOGIN_REQUESTCALLBACK,
        LString::GAMECLIENT_WICKETLOGIN_REQUESTCALLBACK_1,
        LString::UI_WICKETUI_DOLOGIN,
        LString::UI_WICKETUI_DOLOGIN_1,
        LString::UI_WICKETUI_DOREGISTER,
        LString::UI_WICKETUI_DOREGISTER_1,
        LString::UI_WICKETUI_DOREGISTER_2,
        LString::UI_WICKETUI_DOREGISTER_3,
        LString::UI_LOCALIZATIONBOARD_ONUISHOW,
        LString::UI_LOCALIZATIONBOARD_ONUISHOW_1,
        LString::UI_LOCALIZATIONBOARD_ONUISHOW_2,
        LString::UI_LOCALIZATIONBOARD_ONUISHOW_3,
        LString::UI_LOCALIZATIONBOARD_ONUISHOW_4,
        LString::UI_LOCALIZATIONBOARD_ONUISHOW_5,
        LString::UI_LOCALIZATIONBOARD_ONUISHOW_6,
        LString::UI_GAMEMODULE_ADSSHOW_FAIL,
        LString::UI_GAMEMODULE_ADSSHOW_NOREADY,
        LString::UI_PERSONALBOARD_NOTENOUGHCOIN,
        LString::UI_REWARDITEM_FILP,
        LString::UI_PERSONALBOARD_NOGOODSLEFT,
        LString::UI_NEWPARKBOARD_NOPARK,
        LString::LocalizationBoard_Text,
        LString::LocalizationBoard_Text_4,
        LString::MainBoard_Button_Text,
        LString::BigRewardBoard_Content_BackGround_TxtOpenBox,
        LString::DoubleCoinBoard_NotNowBtn,
        LString::GameBoard_BottomBtn_SettingBtn,
        LString::GameBoard_BottomBtn_PersonaliyBtn,
        LString::GameBoard_BottomBtn_Tips,
        LString::GameBoard_BottomBtn_Undo,
        LString::NewParkBoard_Content_GetRewardBtn,
        LString::PersonalBoard_Content_Mid_Img_Bottom_MidBtn_Btn_MidBtn1_Text,
        LString::PersonalBoard_Content_Mid_Img_Bottom_MidBtn_Btn_MidBtn2_Text,
        LString::PersonalBoard_Content_Mid_Img_Bottom_MidBtn_Btn_MidBtn3_Text,
        LString::PersonalBoard_Content_Bottom_Img_Shadow_Btn_GetReward_Txt_GetTxt,
        LString::RewardBoard_Content_Mid_Txt_TipsTxt,
        LString::RewardBoard_Content_Bottom_Img_Shadow_Btn_NotNow,
        LString::RewardBoard_Content_Bottom_Img_Shadow_Btn_GetReward_Txt_GetKeyTxt};
    return kAll;
}

// The table is picked by this string alone, so it must stay equal to the table's name.
void LString::Load_UIPrefabText() {
    ZPlugin::Localization::LocalizedDict::Load("UIPrefabText");
}

// Loads one table only; a caller that needs texts from the others has to call their loaders as
// well.
void LString::Load_QuillText() {
    ZPlugin::Localization::LocalizedDict::Load("QuillText");
}

// Like the other two, it returns nothing, so a caller learns nothing here about whether the load
// worked.
void LString::Load_ScriptText() {
    ZPlugin::Localization::LocalizedDict::Load("ScriptText");
}

}  // namespace GameClient
