// The localization keys that code uses, each equal to its own name (the
// spelling is the text tables' own), and the loaders of the three text tables.
#pragma once

#include <string_view>

namespace GameClient {

// A plain holder of static members that needs no instance. The constants are views of string
// literals, so they can be copied and kept freely, and being constexpr they need no definition in
// a source file. Renaming one means changing both the identifier and its literal, since the
// compiler does not check that they agree; a literal that differs from the text table compiles but
// asks for another key.
struct LString {
    static constexpr std::string_view QuillAdDialog_Content_BtnReward_Text =
        "QuillAdDialog_Content_BtnReward_Text";
    static constexpr std::string_view Wicket_Login_Title = "Wicket_Login_Title";
    // The login and register groups have keys that differ only in the middle word, so check which
    // dialog is meant before using one.
    static constexpr std::string_view Wicket_Login_UserName_UserNameInit =
        "Wicket_Login_UserName_UserNameInit";
    static constexpr std::string_view Wicket_Login_Password_PasswordInit =
        "Wicket_Login_Password_PasswordInit";
    static constexpr std::string_view Wicket_Login_LoginButton_Text =
        "Wicket_Login_LoginButton_Text";
    static constexpr std::string_view Wicket_Login_QuickLoginButton_Text =
        "Wicket_Login_QuickLoginButton_Text";
    static constexpr std::string_view Wicket_Login_FindPasswordButton =
        "Wicket_Login_FindPasswordButton";
    static constexpr std::string_view Wicket_Login_RegisterButton_Text =
        "Wicket_Login_RegisterButton_Text";
    static constexpr std::string_view Wicket_Register_Title = "Wicket_Register_Title";
    static constexpr std::string_view Wicket_Register_UserName_UserNameInit =
        "Wicket_Register_UserName_UserNameInit";
    static constexpr std::string_view Wicket_Register_Password_PasswordInit =
        "Wicket_Register_Password_PasswordInit";
    // Separate from the password key above it, so the two can carry different texts.
    static constexpr std::string_view Wicket_Register_Check_PasswordInit =
        "Wicket_Register_Check_PasswordInit";
    static constexpr std::string_view Wicket_Register_UserAgreement =
        "Wicket_Register_UserAgreement";
    static constexpr std::string_view Wicket_FindPassword_Tip = "Wicket_FindPassword_Tip";
    static constexpr std::string_view QRCodeDialog_Pos_Tip = "QRCodeDialog_Pos_Tip";
    // Where several keys share a stem, the first has no number and the next one ends in _1, so the
    // suffix is one less than the key's place in the series.
    static constexpr std::string_view GAMECLIENT_WICKETLOGIN_REQUESTCALLBACK =
        "GAMECLIENT_WICKETLOGIN_REQUESTCALLBACK";
    static constexpr std::string_view GAMECLIENT_WICKETLOGIN_REQUESTCALLBACK_1 =
        "GAMECLIENT_WICKETLOGIN_REQUESTCALLBACK_1";
    static constexpr std::string_view UI_WICKETUI_DOLOGIN = "UI_WICKETUI_DOLOGIN";
    static constexpr std::string_view UI_WICKETUI_DOLOGIN_1 = "UI_WICKETUI_DOLOGIN_1";
    // Four keys in this series: the bare name and _1 to _3.
    static constexpr std::string_view UI_WICKETUI_DOREGISTER = "UI_WICKETUI_DOREGISTER";
    static constexpr std::string_view UI_WICKETUI_DOREGISTER_1 = "UI_WICKETUI_DOREGISTER_1";
    static constexpr std::string_view UI_WICKETUI_DOREGISTER_2 = "UI_WICKETUI_DOREGISTER_2";
    static constexpr std::string_view UI_WICKETUI_DOREGISTER_3 = "UI_WICKETUI_DOREGISTER_3";
    // Seven keys in this series: the bare name and _1 to _6. Code that builds a key from an index
    // has to treat index 0 apart, because there is no _0.
    static constexpr std::string_view UI_LOCALIZATIONBOARD_ONUISHOW =
        "UI_LOCALIZATIONBOARD_ONUISHOW";
    static constexpr std::string_view UI_LOCALIZATIONBOARD_ONUISHOW_1 =
        "UI_LOCALIZATIONBOARD_ONUISHOW_1";
    static constexpr std::string_view UI_LOCALIZATIONBOARD_ONUISHOW_2 =
        "UI_LOCALIZATIONBOARD_ONUISHOW_2";
    static constexpr std::string_view UI_LOCALIZATIONBOARD_ONUISHOW_3 =
        "UI_LOCALIZATIONBOARD_ONUISHOW_3";
    static constexpr std::string_view UI_LOCALIZATIONBOARD_ONUISHOW_4 =
        "UI_LOCALIZATIONBOARD_ONUISHOW_4";
    static constexpr std::string_view UI_LOCALIZATIONBOARD_ONUISHOW_5 =
        "UI_LOCALIZATIONBOARD_ONUISHOW_5";
    static constexpr std::string_view UI_LOCALIZATIONBOARD_ONUISHOW_6 =
        "UI_LOCALIZATIONBOARD_ONUISHOW_6";
    // GameModule::Ads_ShowVideo shows this text when the video's answer is missing or does not
    // report success. It passes the key as its own literal, so a change of spelling has to be made
    // there too.
    static constexpr std::string_view UI_GAMEMODULE_ADSSHOW_FAIL = "UI_GAMEMODULE_ADSSHOW_FAIL";
    // Shown by the same method when no video can be started, in which case neither of its
    // callbacks runs; it is likewise written there as a literal.
    static constexpr std::string_view UI_GAMEMODULE_ADSSHOW_NOREADY =
        "UI_GAMEMODULE_ADSSHOW_NOREADY";
    static constexpr std::string_view UI_PERSONALBOARD_NOTENOUGHCOIN =
        "UI_PERSONALBOARD_NOTENOUGHCOIN";
    // The last word's spelling is part of the key, so correcting it here alone would break the
    // match with the text table.
    static constexpr std::string_view UI_REWARDITEM_FILP = "UI_REWARDITEM_FILP";
    static constexpr std::string_view UI_PERSONALBOARD_NOGOODSLEFT = "UI_PERSONALBOARD_NOGOODSLEFT";
    static constexpr std::string_view UI_NEWPARKBOARD_NOPARK = "UI_NEWPARKBOARD_NOPARK";
    static constexpr std::string_view LocalizationBoard_Text = "LocalizationBoard_Text";
    // The numbers are not continuous here: no _1, _2 or _3 is declared for this stem, so these
    // keys cannot be reached by counting up.
    static constexpr std::string_view LocalizationBoard_Text_4 = "LocalizationBoard_Text_4";
    static constexpr std::string_view MainBoard_Button_Text = "MainBoard_Button_Text";
    static constexpr std::string_view BigRewardBoard_Content_BackGround_TxtOpenBox =
        "BigRewardBoard_Content_BackGround_TxtOpenBox";
    static constexpr std::string_view DoubleCoinBoard_NotNowBtn = "DoubleCoinBoard_NotNowBtn";
    static constexpr std::string_view GameBoard_BottomBtn_SettingBtn =
        "GameBoard_BottomBtn_SettingBtn";
    // Spelled this way in both the name and the literal; the text table has to use the same form.
    static constexpr std::string_view GameBoard_BottomBtn_PersonaliyBtn =
        "GameBoard_BottomBtn_PersonaliyBtn";
    static constexpr std::string_view GameBoard_BottomBtn_Tips = "GameBoard_BottomBtn_Tips";
    static constexpr std::string_view GameBoard_BottomBtn_Undo = "GameBoard_BottomBtn_Undo";
    static constexpr std::string_view NewParkBoard_Content_GetRewardBtn =
        "NewParkBoard_Content_GetRewardBtn";
    // This key and the two after it differ only in the digit before _Text, which makes them easy
    // to mix up.
    static constexpr std::string_view PersonalBoard_Content_Mid_Img_Bottom_MidBtn_Btn_MidBtn1_Text =
        "PersonalBoard_Content_Mid_Img_Bottom_MidBtn_Btn_MidBtn1_Text";
    static constexpr std::string_view PersonalBoard_Content_Mid_Img_Bottom_MidBtn_Btn_MidBtn2_Text =
        "PersonalBoard_Content_Mid_Img_Bottom_MidBtn_Btn_MidBtn2_Text";
    static constexpr std::string_view PersonalBoard_Content_Mid_Img_Bottom_MidBtn_Btn_MidBtn3_Text =
        "PersonalBoard_Content_Mid_Img_Bottom_MidBtn_Btn_MidBtn3_Text";
    static constexpr std::string_view
        PersonalBoard_Content_Bottom_Img_Shadow_Btn_GetReward_Txt_GetTxt =
            "PersonalBoard_Content_Bottom_Img_Shadow_Btn_GetReward_Txt_GetTxt";
    static constexpr std::string_view RewardBoard_Content_Mid_Txt_TipsTxt =
        "RewardBoard_Content_Mid_Txt_TipsTxt";
    static constexpr std::string_view RewardBoard_Content_Bottom_Img_Shadow_Btn_NotNow =
        "RewardBoard_Content_Bottom_Img_Shadow_Btn_NotNow";
    // The last key, at index 52 of All(); a key added after it takes index 53.
    static constexpr std::string_view
        RewardBoard_Content_Bottom_Img_Shadow_Btn_GetReward_Txt_GetKeyTxt =
            "RewardBoard_Content_Bottom_Img_Shadow_Btn_GetReward_Txt_GetKeyTxt";

    /// Every key above, in order.
    static const std::string_view* All();
    // The number of keys above, kept by hand. It sizes the array in All() and is the loop bound
    // for its callers, so it has to change together with the list.
    static constexpr int COUNT = 53;

    // The loaders take no arguments and can be called separately, each asking for a single table.
    static void Load_UIPrefabText();
    static void Load_QuillText();
    static void Load_ScriptText();
};

}  // namespace GameClient
