/*
 * Collects the captions, labels and a few sizes of the address book, agenda and customer-service
 * windows as cp1252 constexpr views. The customer-service window reads its page texts, list
 * headers and mailing fields from here, and it also takes the address book's back-button caption.
 * In Qt captions, the letter after '&' is the keyboard mnemonic.
 */
#pragma once
// The texts of the address book, agenda and customer-service windows (cp1252).
#include <string_view>

namespace plumeroc::ui::texts {

// Address book.
inline constexpr std::string_view kBookTitle = "Carnet d'adresses";
inline constexpr std::string_view kBookStartFrame = "Votre carnet d'adresses";
inline constexpr std::string_view kBookQuestion = "Que voulez vous faire ?";
inline constexpr std::string_view kBookModify = "Modifier votre carnet d'adresses";
inline constexpr std::string_view kBookQuit = "&Quitter";
inline constexpr std::string_view kBookNext = "&Suivant";
inline constexpr std::string_view kBookListFrame = "Gerer votre carnet d'adresses !";
inline constexpr std::string_view kBookListHint =
    "Cliquez droit dans la liste, pour ajouter, modifier, supprimer des adresses.";
inline constexpr std::string_view kBookBack = "&Retour";
inline constexpr std::string_view kBookAdd = "&Ajouter un contact";
inline constexpr std::string_view kBookDelete = "&Supprimer les contacts s\xE9lectionn\xE9s";
inline constexpr std::string_view kBookChange = "&Modifier un contact";
inline constexpr std::string_view kBookEditFrame = "Informations";
inline constexpr std::string_view kBookModeAdd = "Ajouter un contact";
inline constexpr std::string_view kBookModeChange = "Modifier un contact";
inline constexpr std::string_view kBookAccept = "&Accepter";
// The literal is split after the escape because the next letter, c, is a hex digit and would
// otherwise lengthen the escape.
inline constexpr std::string_view kBookDeleteQuestion = "\xCAtes-vous sur de vouloir supprimer les e-mails s\xE9l\xE9""ctionn\xE9s !";
inline constexpr std::string_view kBookDeleteCaption = "Confirmation !";
// The edit page's labels, in column order.
inline constexpr std::string_view kBookLabels[] = {"Nom :",     "E-Mail :",    "Groupe :", "Email de r\xE9ponse :",
                                                   "Adresse :", "T\xE9l\xE9phone :", "Autre :"};
// Holds seven entries, the same count as kBookLabels, so the two line up position by position.
inline constexpr int kBookColumnWidths[] = {100, 100, 50, 105, 150, 100, 50};

// Agenda.
inline constexpr std::string_view kAgendaTitle = "Agenda de Plumeroc";
// Ends with a space, so text appended to it stays separated.
inline constexpr std::string_view kAgendaNoteFrame = "Message associ\xE9 \xE0 la date ";
inline constexpr std::string_view kAgendaDelete = "&Supprimer";
// The literal is split so that the e after the escape is not read as another hex digit.
inline constexpr std::string_view kAgendaCreateAlert = "&Cr\xE9""er une alerte";
// This text and kAgendaAskAlertEnd enclose the day. This one ends with a space and the end text
// starts with one.
inline constexpr std::string_view kAgendaAskAlert = "Voulez vous cr\xE9""er une alerte pour le jour : ";
inline constexpr std::string_view kAgendaAskAlertEnd = " ?";
inline constexpr std::string_view kAgendaAlertCaption = "Alerte";
inline constexpr int kAgendaShortHeight = 380;
inline constexpr int kAgendaTallHeight = 583;

// Customer service.
inline constexpr std::string_view kServiceTitle = "Gestion du service client\xE8le";
inline constexpr std::string_view kServiceTool = "Assistant de gestion du service client\xE8le";
inline constexpr std::string_view kServiceMenu = "&G\xE9rer le service client\xE8le";
inline constexpr std::string_view kServiceMenuOther = "Gestion du service client\xE8le";
inline constexpr std::string_view kServiceWelcome = "Bienvenue dans la gestion du service client\xE8le";
inline constexpr std::string_view kServiceChooseAccount = "S\xE9lectionnez le compte \xE0 traiter.";
inline constexpr std::string_view kServiceHelpFrame = "Besoin d'aide.";
inline constexpr std::string_view kServiceHelp = "Besoin d'aide ?";
inline constexpr std::string_view kServiceMailingButton = "G\xE9rer le publipostage !";
// The customer-service window uses this as the bold title of its loading page and
// kServiceSearching as the line below it, above the progress bar.
inline constexpr std::string_view kServiceLoading = "Chargement en cours ...";
inline constexpr std::string_view kServiceSearching = "Recherche des messages ...";
// The window appends position/count to this text while it scans. For position 3 of 10, this text
// is followed by 3/10.
inline constexpr std::string_view kServiceExamining = "Examen du mail ";
inline constexpr std::string_view kServiceListFrame = "Mails que vous devez traiter";
// Six headers in the order of the window's Column enum. The first is empty because that column
// shows only an icon and is fixed at 20 wide.
inline constexpr std::string_view kServiceColumns[] = {"", "ID", "De :", "Titre :", "Date :", "Fichier :"};
inline constexpr std::string_view kServiceMark = "&Marquer comme trait\xE9";
// Marks every listed message, selected or not. Its mnemonic is the a.
inline constexpr std::string_view kServiceMarkAll = "M&arquer comme trait\xE9 pour tout les messages";
// A double-click on a row does the same as this entry.
inline constexpr std::string_view kServiceHandle = "&Traiter le message";
inline constexpr std::string_view kServiceTrack = "Traquer l'ID";
inline constexpr std::string_view kMailingPage = "G\xE9rer le publipostage ! ";
inline constexpr std::string_view kMailingGroup = "Groupe :";
// Set as the group combo's editable text each time the mailing page opens, so it stays there until
// the user types a group.
inline constexpr std::string_view kMailingGroupHint =
    "Choisissez le groupe \xE0 qui vous souhaitez \xE9""crire. Ecrivez ALL pour envoyer \xE0 tous vos contacts.";
inline constexpr std::string_view kMailingSubject = "Titre :";
inline constexpr std::string_view kMailingFrom = "De :";
// This is the body editor's initial contents, not a placeholder, so it stays in the body until
// replaced.
inline constexpr std::string_view kMailingBodyHint = "Pour les variables, veuillez vous reporter \xE0 l'aide...";
inline constexpr std::string_view kMailingHtmlEditor = "Ouvrir l'\xE9""diteur HTML";
inline constexpr std::string_view kMailingIsHtml = "Ce mail est en HTML";
// This button and kMailingStop's button are never enabled together; stop is enabled only while a
// mailing runs.
inline constexpr std::string_view kMailingPrepare = "Pr\xE9parer les mails \xE0 envoyer...";
inline constexpr std::string_view kMailingStop = "Arr\xEAter";
inline constexpr std::string_view kMailingDoneCaption = "Informations";

inline constexpr std::string_view kMenuAddressBook = "&Carnet d'adresses";
inline constexpr std::string_view kMenuAgenda = "&Agenda";

}  // namespace plumeroc::ui::texts
