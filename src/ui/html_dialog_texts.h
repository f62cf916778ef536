/*
 * Holds only compile-time text constants, with no code or state. Texts meant to frame a value come
 * as a before piece and an after piece. Choice lists are fixed-size arrays.
 */
#pragma once
// What the HTML editing dialogs, the signature dialog and the Signatures page show (cp1252). A
// hex escape followed by a letter a-f or a digit is split ("\xE9""c") so that the escape ends
// where it should.
#include <array>
#include <string_view>

namespace plumeroc::ui::texts {

// The editors' commands.
inline constexpr std::string_view kInsertLink = "Ins\xE9rer un lien";
// Unlike the two insert commands, this text has no accent and so needs no escape.
inline constexpr std::string_view kRemoveLink = "Desactiver le lien";
inline constexpr std::string_view kInsertTable = "Ins\xE9rer un tableau";

// The link dialog.
inline constexpr std::string_view kLinkCaption = "Insertion d'un lien";
inline constexpr std::string_view kLinkFrame = "Information sur le lien";
inline constexpr std::string_view kLinkConfirm = "Int\xE9grer ce lien !";
// A placeholder showing the expected start of an address.
inline constexpr std::string_view kLinkPlaceholder = "http://";
// Pieces around the link: kLinkDone, then the address, then kLinkDoneEnd; each piece holds its own
// space.
inline constexpr std::string_view kLinkDone = "Lien : ";
inline constexpr std::string_view kLinkDoneEnd = " activ\xE9 !";
inline constexpr std::string_view kLinkDoneCaption = "Insertion d'un lien !";

// The table dialog.
inline constexpr std::string_view kTableCaption = "Insertion d'un tableau";
inline constexpr std::string_view kTableFrame = "Informations sur le tableau";
inline constexpr std::string_view kTableColumns = "Colonnes :";
inline constexpr std::string_view kTableRows = "Cellules :";
inline constexpr std::string_view kTableBorders = "Bordures";
inline constexpr std::string_view kTableBorderColour = "Couleurs :";
inline constexpr std::string_view kTableWidth = "Occupation";
inline constexpr std::string_view kTableFill = "Remplissage :";
inline constexpr std::string_view kTableConfirm = "Int\xE9grer ce tableau !";
// These choice lists are std::array with a declared size: more names than the size fail to
// compile, and fewer names leave empty entries at the end.
inline constexpr std::array<std::string_view, 3> kTableBorderNames{"Aucune", "Normal", "Grasse"};
inline constexpr std::array<std::string_view, 7> kTableColourNames{"Blanche", "Vert", "Bleu", "Rouge",
                                                                   "Jaune",   "Noir", "Rose"};
// The width choices, smallest first, from 10 % to 100 %.
inline constexpr std::array<std::string_view, 5> kTableWidthNames{"10 %", "20 %", "50 %", "70 %", "100 %"};

// The choice dialogs for dropped files.
inline constexpr std::string_view kDropFileCaption = "Ins\xE9rer une pi\xE8""ce jointe !";
inline constexpr std::string_view kDropImageCaption = "Ins\xE9rer un fichier image !";
inline constexpr std::string_view kDropFrame = "Que voulez vous faire ?";
inline constexpr std::string_view kDropAdd = "Ajouter";
inline constexpr std::string_view kDropJustAttach = "Ajouter simplement comme pi\xE8""ce jointe";
inline constexpr std::string_view kDropEncipher = "Ajouter comme pi\xE8""ce jointe crypt\xE9""e";
inline constexpr std::string_view kDropInsertImage = "Ins\xE9rer l'image dans le message";
inline constexpr std::string_view kDropAsBackground = "Utiliser comme arri\xE8re plan";

// The HTML editor.
inline constexpr std::string_view kHtmlEditorCaption = "Editer du HTML";
// This command text has no "&" mnemonic, unlike the signature dialog's editor button.
inline constexpr std::string_view kOpenHtmlEditor = "Ouvrir l'\xE9""diteur HTML";

// The signature dialog.
inline constexpr std::string_view kSignatureFrame = "Cr\xE9""ation d'une signature";
inline constexpr std::string_view kSignatureFor = "Signature pour :";
inline constexpr std::string_view kSignatureActive = "Activer la signature";
inline constexpr std::string_view kSignatureFileGroup = "Fichier joins automatiquement";
inline constexpr std::string_view kSignatureNoFile = "Choisir un fichier";
inline constexpr std::string_view kSignatureEditor = "&Ouvrir l'\xE9""diteur HTML pour \xE9""crire la signature !";
inline constexpr std::string_view kSignatureCreateCaption = "Cr\xE9""ation d'une signature";
inline constexpr std::string_view kSignatureCreate = "Cr\xE9""er la signature";
// Creating and modifying a signature come as caption and button pairs.
inline constexpr std::string_view kSignatureModifyCaption = "Modifier une signature";
inline constexpr std::string_view kSignatureModify = "Modifier la signature";

// The Signatures page.
inline constexpr std::string_view kPageSignatures = "Signatures";
inline constexpr std::string_view kSignaturesAdd = "Ajouter une signature";
inline constexpr std::string_view kSignaturesModify = "Modifier une signature";
inline constexpr std::string_view kSignaturesDelete = "Supprimer une signature";
inline constexpr std::string_view kSignaturesChoose = "S\xE9lectionnez un compte";
// Each of the three page commands has its own message for when no account is chosen.
inline constexpr std::string_view kSignaturesNoneToAdd = "Choisissez un compte pour y ajouter une signature !";
inline constexpr std::string_view kSignaturesNoneToModify = "Choisissez un compte pour y modifier une signature !";
inline constexpr std::string_view kSignaturesNoneToDelete = "Choisissez un compte pour y supprimer la signature !";

}  // namespace plumeroc::ui::texts
