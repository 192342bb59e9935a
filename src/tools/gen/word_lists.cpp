#include "tools/gen/word_lists.h"

#include <array>

namespace vx::gen {

namespace {

using W = std::string_view;

constexpr std::array kSurnames{
    W{"SMITH"},
    W{"JOHNSON"},
    W{"WILLIAMS"},
    W{"BROWN"},
    W{"JONES"},
    W{"MILLER"},
    W{"DAVIS"},
    W{"GARCIA"},
    W{"RODRIGUEZ"},
    W{"WILSON"},
    W{"MARTINEZ"},
    W{"ANDERSON"},
    W{"TAYLOR"},
    W{"THOMAS"},
    W{"HERNANDEZ"},
    W{"MOORE"},
    W{"MARTIN"},
    W{"JACKSON"},
    W{"THOMPSON"},
    W{"WHITE"},
    W{"LOPEZ"},
    W{"LEE"},
    W{"GONZALEZ"},
    W{"HARRIS"},
    W{"CLARK"},
    W{"LEWIS"},
    W{"ROBINSON"},
    W{"WALKER"},
    W{"PEREZ"},
    W{"HALL"},
    W{"YOUNG"},
    W{"ALLEN"},
    W{"SANCHEZ"},
    W{"WRIGHT"},
    W{"KING"},
    W{"SCOTT"},
    W{"GREEN"},
    W{"BAKER"},
    W{"ADAMS"},
    W{"NELSON"},
    W{"HILL"},
    W{"RAMIREZ"},
    W{"CAMPBELL"},
    W{"MITCHELL"},
    W{"ROBERTS"},
    W{"CARTER"},
    W{"PHILLIPS"},
    W{"EVANS"},
    W{"TURNER"},
    W{"TORRES"},
    W{"PARKER"},
    W{"COLLINS"},
    W{"EDWARDS"},
    W{"STEWART"},
    W{"FLORES"},
    W{"MORRIS"},
    W{"NGUYEN"},
    W{"MURPHY"},
    W{"RIVERA"},
    W{"COOK"},
    W{"ROGERS"},
    W{"MORGAN"},
    W{"PETERSON"},
    W{"COOPER"},
    W{"REED"},
    W{"BAILEY"},
    W{"BELL"},
    W{"GOMEZ"},
    W{"KELLY"},
    W{"HOWARD"},
    W{"WARD"},
    W{"COX"},
    W{"DIAZ"},
    W{"RICHARDSON"},
    W{"WOOD"},
    W{"WATSON"},
    W{"BROOKS"},
    W{"BENNETT"},
    W{"GRAY"},
    W{"JAMES"},
    W{"REYES"},
    W{"CRUZ"},
    W{"HUGHES"},
    W{"PRICE"},
    W{"MYERS"},
    W{"LONG"},
    W{"FOSTER"},
    W{"SANDERS"},
    W{"ROSS"},
    W{"MORALES"},
    W{"POWELL"},
    W{"SULLIVAN"},
    W{"RUSSELL"},
    W{"ORTIZ"},
    W{"JENKINS"},
    W{"GUTIERREZ"},
    W{"PERRY"},
    W{"BUTLER"},
    W{"BARNES"},
    W{"FISHER"},
    W{"HENDERSON"},
    W{"COLEMAN"},
    W{"SIMMONS"},
    W{"PATTERSON"},
    W{"JORDAN"},
    W{"REYNOLDS"},
    W{"HAMILTON"},
    W{"GRAHAM"},
    W{"KIM"},
    W{"GONZALES"},
    W{"ALEXANDER"},
    W{"RAMOS"},
    W{"WALLACE"},
    W{"GRIFFIN"},
    W{"WEST"},
    W{"COLE"},
    W{"HAYES"},
    W{"CHAVEZ"},
    W{"GIBSON"},
    W{"BRYANT"},
    W{"ELLIS"},
    W{"STEVENS"},
    W{"MURRAY"},
    W{"FORD"},
    W{"MARSHALL"},
    W{"OWENS"},
    W{"MCDONALD"},
    W{"HARRISON"},
    W{"RUIZ"},
    W{"KENNEDY"},
    W{"WELLS"},
    W{"ALVAREZ"},
    W{"WOODS"},
    W{"MENDOZA"},
    W{"CASTILLO"},
    W{"OLSON"},
    W{"WEBB"},
    W{"WASHINGTON"},
    W{"TUCKER"},
    W{"FREEMAN"},
    W{"BURNS"},
    W{"HENRY"},
    W{"VASQUEZ"},
    W{"SNYDER"},
    W{"SIMPSON"},
    W{"CRAWFORD"},
    W{"JIMENEZ"},
    W{"PORTER"},
    W{"MASON"},
    W{"SHAW"},
    W{"GORDON"},
    W{"WAGNER"},
    W{"HUNTER"},
    W{"ROMERO"},
    W{"HICKS"},
    W{"DIXON"},
    W{"HUNT"},
    W{"PALMER"},
    W{"ROBERTSON"},
    W{"BLACK"},
    W{"HOLMES"},
    W{"STONE"},
    W{"MEYER"},
    W{"BOYD"},
    W{"MILLS"},
    W{"WARREN"},
    W{"FOX"},
    W{"ROSE"},
    W{"RICE"},
    W{"MORENO"},
    W{"SCHMIDT"},
    W{"PATEL"},
    W{"FERGUSON"},
    W{"NICHOLS"},
    W{"HERRERA"},
    W{"MEDINA"},
    W{"RYAN"},
    W{"FERNANDEZ"},
    W{"WEAVER"},
    W{"DANIELS"},
    W{"STEPHENS"},
    W{"GARDNER"},
    W{"PAYNE"},
    W{"KELLEY"},
    W{"DUNN"},
    W{"PIERCE"},
    W{"ARNOLD"},
    W{"TRAN"},
    W{"SPENCER"},
    W{"PETERS"},
    W{"HAWKINS"},
    W{"GRANT"},
    W{"HANSEN"},
    W{"CASTRO"},
    W{"HOFFMAN"},
    W{"HART"},
    W{"ELLIOTT"},
    W{"CUNNINGHAM"},
    W{"KNIGHT"},
    W{"BRADLEY"},
    W{"O'BRIEN"},
    W{"VAN DER BERG"},
    W{"ST PIERRE"},
    W{"DE LA CRUZ"},
    W{"MACKENZIE"},
    W{"TREMBLAY"},
    W{"GAGNON"},
    W{"ROY"},
    W{"COTE"},
    W{"BOUCHARD"},
    W{"GAUTHIER"},
    W{"MORIN"},
    W{"LAVOIE"},
    W{"FORTIN"},
    W{"GAGNE"},
    W{"OUELLET"},
    W{"PELLETIER"},
    W{"BELANGER"},
    W{"LEVESQUE"},
    W{"BERGERON"},
    W{"LEBLANC"},
    W{"PAQUETTE"},
    W{"CHRISTOPHERSON-WASHINGTON"},
    W{"ABERNATHY"},
    W{"ZIMMERMAN"},
    W{"QUINTERO"},
};

constexpr std::array kMarkedSurnames{
    W{"O'BRIEN"}, W{"VAN DER BERG"}, W{"ST PIERRE"}, W{"DE LA CRUZ"}, W{"CHRISTOPHERSON-WASHINGTON"},
};

// Written without their accents, in the letters every format can store.
constexpr std::array kFrenchCanadianSurnames{
    W{"TREMBLAY"}, W{"GAGNON"},     W{"ROY"},      W{"COTE"},      W{"BOUCHARD"},  W{"GAUTHIER"}, W{"MORIN"},
    W{"LAVOIE"},   W{"FORTIN"},     W{"GAGNE"},    W{"OUELLET"},   W{"PELLETIER"}, W{"BELANGER"}, W{"LEVESQUE"},
    W{"BERGERON"}, W{"LEBLANC"},    W{"PAQUETTE"}, W{"GIRARD"},    W{"SIMARD"},    W{"BOUCHER"},  W{"CARON"},
    W{"BEAULIEU"}, W{"CLOUTIER"},   W{"DUBE"},     W{"POIRIER"},   W{"FOURNIER"},  W{"LAPOINTE"}, W{"LECLERC"},
    W{"LEFEBVRE"}, W{"POULIN"},     W{"THIBAULT"}, W{"ST-PIERRE"}, W{"NADEAU"},    W{"MARTIN"},   W{"LANDRY"},
    W{"MARTEL"},   W{"BEDARD"},     W{"GRENIER"},  W{"LESSARD"},   W{"BERNIER"},   W{"RICHARD"},  W{"MICHAUD"},
    W{"HEBERT"},   W{"DESJARDINS"}, W{"COUTURE"},  W{"TURCOTTE"},  W{"LACHANCE"},  W{"PARENT"},   W{"BLAIS"},
    W{"GOSSELIN"},
};

constexpr std::array kGivenNames{
    W{"JAMES"},     W{"MARY"},      W{"JOHN"},      W{"PATRICIA"}, W{"ROBERT"},   W{"JENNIFER"}, W{"MICHAEL"},
    W{"LINDA"},     W{"WILLIAM"},   W{"ELIZABETH"}, W{"DAVID"},    W{"BARBARA"},  W{"RICHARD"},  W{"SUSAN"},
    W{"JOSEPH"},    W{"JESSICA"},   W{"THOMAS"},    W{"SARAH"},    W{"CHARLES"},  W{"KAREN"},    W{"CHRISTOPHER"},
    W{"NANCY"},     W{"DANIEL"},    W{"LISA"},      W{"MATTHEW"},  W{"BETTY"},    W{"ANTHONY"},  W{"MARGARET"},
    W{"MARK"},      W{"SANDRA"},    W{"DONALD"},    W{"ASHLEY"},   W{"STEVEN"},   W{"KIMBERLY"}, W{"PAUL"},
    W{"EMILY"},     W{"ANDREW"},    W{"DONNA"},     W{"JOSHUA"},   W{"MICHELLE"}, W{"KENNETH"},  W{"DOROTHY"},
    W{"KEVIN"},     W{"CAROL"},     W{"BRIAN"},     W{"AMANDA"},   W{"GEORGE"},   W{"MELISSA"},  W{"EDWARD"},
    W{"DEBORAH"},   W{"RONALD"},    W{"STEPHANIE"}, W{"TIMOTHY"},  W{"REBECCA"},  W{"JASON"},    W{"SHARON"},
    W{"JEFFREY"},   W{"LAURA"},     W{"RYAN"},      W{"CYNTHIA"},  W{"JACOB"},    W{"KATHLEEN"}, W{"GARY"},
    W{"AMY"},       W{"NICHOLAS"},  W{"SHIRLEY"},   W{"ERIC"},     W{"ANGELA"},   W{"JONATHAN"}, W{"HELEN"},
    W{"STEPHEN"},   W{"ANNA"},      W{"LARRY"},     W{"BRENDA"},   W{"JUSTIN"},   W{"PAMELA"},   W{"SCOTT"},
    W{"NICOLE"},    W{"FRANK"},     W{"EMMA"},      W{"BENJAMIN"}, W{"SAMANTHA"}, W{"GREGORY"},  W{"KATHERINE"},
    W{"RAYMOND"},   W{"CHRISTINE"}, W{"SAMUEL"},    W{"DEBRA"},    W{"PATRICK"},  W{"RACHEL"},   W{"ALEXANDER"},
    W{"CATHERINE"}, W{"JACK"},      W{"CAROLYN"},   W{"DENNIS"},   W{"JANET"},    W{"JERRY"},    W{"RUTH"},
    W{"TYLER"},     W{"MARIA"},     W{"AARON"},     W{"HEATHER"},  W{"JOSE"},     W{"DIANE"},    W{"ADAM"},
    W{"VIRGINIA"},  W{"HENRY"},     W{"JULIE"},     W{"MARIE"},    W{"PIERRE"},   W{"JEAN"},     W{"LUC"},
    W{"SOPHIE"},    W{"YVES"},      W{"CHANTAL"},
};

// Business words and the SIC code that goes with each, position for position.
constexpr std::array kBusinessWords{
    W{"PLUMBING"},         W{"AUTO BODY"},
    W{"FLORIST"},          W{"BARBER SHOP"},
    W{"BAR & GRILL"},      W{"LANDSCAPING"},
    W{"HARDWARE"},         W{"DENTAL OFFICE"},
    W{"LAW OFFICES"},      W{"BAKERY"},
    W{"PHARMACY"},         W{"PIZZA"},
    W{"ELECTRIC"},         W{"ROOFING"},
    W{"INSURANCE AGENCY"}, W{"REALTY"},
    W{"TRAVEL"},           W{"PRINTING"},
    W{"CLEANERS"},         W{"MOTORS"},
    W{"FURNITURE"},        W{"JEWELERS"},
    W{"GROCERY"},          W{"TAVERN"},
    W{"CONSTRUCTION"},     W{"VETERINARY CLINIC"},
    W{"TIRE CENTER"},      W{"BOOKS"},
    W{"PHOTO STUDIO"},     W{"ACCOUNTING"},
};
constexpr std::array kSicCodes{
    W{"1711"},      W{"7532"}, W{"5992"},      W{"7241"},      W{"5812 5813"}, W{"0782"}, W{"5251"}, W{"8021"},
    W{"8111"},      W{"5461"}, W{"5912"},      W{"5812"},      W{"1731"},      W{"1761"}, W{"6411"}, W{"6531"},
    W{"4724"},      W{"2752"}, W{"7216"},      W{"5511 7538"}, W{"5712"},      W{"5944"}, W{"5411"}, W{"5813"},
    W{"1521 1542"}, W{"0742"}, W{"5531 7534"}, W{"5942"},      W{"7221"},      W{"8721"},
};
static_assert(kBusinessWords.size() == kSicCodes.size());

constexpr std::array kBusinessTails{
    W{""}, W{""}, W{""}, W{" INC"}, W{" CO"}, W{" & SONS"}, W{" CORP"}, W{" LTD"}, W{" SERVICE"}, W{" SUPPLY"},
};

constexpr std::array kStreetNames{
    W{"MAIN"},
    W{"OAK"},
    W{"MAPLE"},
    W{"PINE"},
    W{"CEDAR"},
    W{"ELM"},
    W{"WASHINGTON"},
    W{"LAKE"},
    W{"HILL"},
    W{"PARK"},
    W{"WALNUT"},
    W{"CHURCH"},
    W{"SPRING"},
    W{"RIDGE"},
    W{"HIGHLAND"},
    W{"MILL"},
    W{"CHESTNUT"},
    W{"SUNSET"},
    W{"JEFFERSON"},
    W{"LINCOLN"},
    W{"MADISON"},
    W{"FRANKLIN"},
    W{"JACKSON"},
    W{"WILLOW"},
    W{"SCHOOL"},
    W{"RIVER"},
    W{"CENTER"},
    W{"MEADOW"},
    W{"FOREST"},
    W{"VALLEY"},
    W{"BROADWAY"},
    W{"MARKET"},
    W{"STATION"},
    W{"ORCHARD"},
    W{"BIRCH"},
    W{"SPRUCE"},
    W{"DOGWOOD"},
    W{"HICKORY"},
    W{"SYCAMORE"},
    W{"POPLAR"},
    W{"VIEW"},
    W{"COLLEGE"},
    W{"UNION"},
    W{"WATER"},
    W{"BRIDGE"},
    W{"CANAL"},
    W{"HARBOR"},
    W{"SHORE"},
    W{"PROSPECT"},
    W{"PLEASANT"},
    W{"LIBERTY"},
    W{"INDEPENDENCE"},
    W{"GRANT"},
    W{"ADAMS"},
    W{"MONROE"},
    W{"TAYLOR"},
    W{"KING"},
    W{"QUEEN"},
    W{"DUKE"},
    W{"VICTORIA"},
    W{"YONGE"},
    W{"SAINT LAURENT"},
    W{"1ST"},
    W{"2ND"},
    W{"3RD"},
    W{"4TH"},
    W{"5TH"},
    W{"6TH"},
    W{"7TH"},
    W{"8TH"},
    W{"9TH"},
    W{"10TH"},
    W{"11TH"},
    W{"12TH"},
    W{"14TH"},
    W{"21ST"},
    W{"42ND"},
    W{"125TH"},
    W{"NORTH MAIN"},
    W{"SOUTH MAIN"},
    W{"WEST MAIN"},
    W{"EAST MAIN"},
    W{"OLD MILL"},
    W{"COUNTY ROAD 12"},
    W{"STATE ROUTE 9"},
    W{"ROUTE 66"},
    W{"DEER RUN"},
    W{"FOX HOLLOW"},
    W{"ZEPHYR HILL"},
    W{"EAGLE CREST"},
    W{"QUAIL RIDGE"},
    W{"TIMBER LANE"},
    W{"WINDING BROOK"},
    W{"STONE FENCE"},
    W{"SUNNY SHADY HARBOR"},
    W{"HIGH-VIEW"},
};

constexpr std::array kStreetTypes{
    W{"ST"}, W{"ST"},   W{"ST"},  W{"AVE"}, W{"AVE"}, W{"RD"},   W{"RD"},  W{"DR"}, W{"LN"}, W{"CT"},
    W{"PL"}, W{"BLVD"}, W{"WAY"}, W{"TER"}, W{"CIR"}, W{"PKWY"}, W{"HWY"}, W{""},   W{""},
};

constexpr std::array kCanadianStreetTypes{
    W{"ST"}, W{"ST"},   W{"AVE"}, W{"RD"},  W{"RUE"}, W{"RUE"}, W{"BLVD"},
    W{"DR"}, W{"CRES"}, W{"CRT"}, W{"TER"}, W{"WAY"}, W{"CH"},
};

constexpr std::array kTownNames{
    W{"SPRINGFIELD"},  W{"FRANKLIN"},  W{"CLINTON"},      W{"GREENVILLE"},  W{"BRISTOL"},    W{"FAIRVIEW"},
    W{"SALEM"},        W{"MADISON"},   W{"GEORGETOWN"},   W{"ARLINGTON"},   W{"ASHLAND"},    W{"DOVER"},
    W{"OXFORD"},       W{"JACKSON"},   W{"BURLINGTON"},   W{"MANCHESTER"},  W{"MILTON"},     W{"NEWPORT"},
    W{"AUBURN"},       W{"DAYTON"},    W{"LEXINGTON"},    W{"MILFORD"},     W{"RIVERSIDE"},  W{"CLEVELAND"},
    W{"HUDSON"},       W{"KINGSTON"},  W{"MOUNT VERNON"}, W{"CENTERVILLE"}, W{"WINCHESTER"}, W{"CHESTER"},
    W{"ALBANY"},       W{"AURORA"},    W{"HANOVER"},      W{"LEBANON"},     W{"MARION"},     W{"MONROE"},
    W{"NEWTON"},       W{"PLYMOUTH"},  W{"QUINCY"},       W{"RICHMOND"},    W{"SHELBY"},     W{"TROY"},
    W{"UNION"},        W{"WARREN"},    W{"WAVERLY"},      W{"ALLENTOWN"},   W{"BEDFORD"},    W{"CAMDEN"},
    W{"DANVILLE"},     W{"EASTON"},    W{"FLORENCE"},     W{"GENEVA"},      W{"HAMPTON"},    W{"JAMESTOWN"},
    W{"LINCOLN"},      W{"MARLBORO"},  W{"NORWOOD"},      W{"OAKLAND"},     W{"PRINCETON"},  W{"ROCHESTER"},
    W{"SHARON"},       W{"TRENTON"},   W{"VERNON"},       W{"WESTFIELD"},   W{"YORK"},       W{"ZION"},
    W{"MONTREAL"},     W{"QUEBEC"},    W{"TORONTO"},      W{"OTTAWA"},      W{"WINNIPEG"},   W{"REGINA"},
    W{"SASKATOON"},    W{"MOOSE JAW"}, W{"HALIFAX"},      W{"MONCTON"},     W{"SHERBROOKE"}, W{"BRANDON"},
    W{"CORNER BROOK"}, W{"KAMLOOPS"},  W{"RED DEER"},     W{"LETHBRIDGE"},  W{"SUDBURY"},    W{"TIMMINS"},
    W{"GANDER"},       W{"TRURO"},
};
constexpr std::array kTownPrefixes{W{"NORTH "}, W{"SOUTH "}, W{"EAST "}, W{"WEST "},
                                   W{"NEW "},   W{"PORT "},  W{"LAKE "}, W{"FORT "}};
constexpr std::array kTownSuffixes{W{" CITY"},   W{" FALLS"}, W{" HEIGHTS"}, W{" JUNCTION"},
                                   W{" CENTER"}, W{" PARK"},  W{" HILLS"}};

constexpr std::array kSuffixes{W{"APT 1"}, W{"APT 2B"}, W{"APT 12"}, W{"STE 210"}, W{"STE 5"},
                               W{"#4"},    W{"REAR"},   W{"UNIT 7"}, W{"FL 2"},    W{"BLDG C"}};

// A state's area codes and zip prefixes; towns take one of each.
constexpr std::array kNyAreas{W{"212"}, W{"718"}, W{"516"}, W{"914"}, W{"518"}, W{"716"}};
constexpr std::array kNyZips{W{"10"}, W{"11"}, W{"12"}, W{"13"}, W{"14"}};
constexpr std::array kCaAreas{W{"213"}, W{"310"}, W{"415"}, W{"408"}, W{"714"}, W{"805"}, W{"619"}, W{"818"}};
constexpr std::array kCaZips{W{"90"}, W{"91"}, W{"92"}, W{"93"}, W{"94"}, W{"95"}};
constexpr std::array kTxAreas{W{"214"}, W{"713"}, W{"512"}, W{"817"}, W{"210"}, W{"915"}};
constexpr std::array kTxZips{W{"75"}, W{"76"}, W{"77"}, W{"78"}, W{"79"}};
constexpr std::array kFlAreas{W{"305"}, W{"813"}, W{"904"}, W{"407"}};
constexpr std::array kFlZips{W{"32"}, W{"33"}, W{"34"}};
constexpr std::array kIlAreas{W{"312"}, W{"708"}, W{"217"}, W{"309"}, W{"618"}};
constexpr std::array kIlZips{W{"60"}, W{"61"}, W{"62"}};
constexpr std::array kPaAreas{W{"215"}, W{"412"}, W{"717"}, W{"814"}};
constexpr std::array kPaZips{W{"15"}, W{"16"}, W{"17"}, W{"18"}, W{"19"}};
constexpr std::array kOhAreas{W{"216"}, W{"513"}, W{"614"}, W{"419"}};
constexpr std::array kOhZips{W{"43"}, W{"44"}, W{"45"}};
constexpr std::array kMaAreas{W{"617"}, W{"508"}, W{"413"}};
constexpr std::array kMaZips{W{"01"}, W{"02"}};
constexpr std::array kWaAreas{W{"206"}, W{"509"}};
constexpr std::array kWaZips{W{"98"}, W{"99"}};
constexpr std::array kGaAreas{W{"404"}, W{"912"}, W{"706"}};
constexpr std::array kGaZips{W{"30"}, W{"31"}};
constexpr std::array kVtAreas{W{"802"}};
constexpr std::array kVtZips{W{"05"}};
constexpr std::array kMeAreas{W{"207"}};
constexpr std::array kMeZips{W{"04"}};
constexpr std::array kCoAreas{W{"303"}, W{"719"}};
constexpr std::array kCoZips{W{"80"}, W{"81"}};

constexpr std::array kStates{
    Region{"NY", kNyAreas, kNyZips}, Region{"CA", kCaAreas, kCaZips}, Region{"TX", kTxAreas, kTxZips},
    Region{"FL", kFlAreas, kFlZips}, Region{"IL", kIlAreas, kIlZips}, Region{"PA", kPaAreas, kPaZips},
    Region{"OH", kOhAreas, kOhZips}, Region{"MA", kMaAreas, kMaZips}, Region{"WA", kWaAreas, kWaZips},
    Region{"GA", kGaAreas, kGaZips}, Region{"VT", kVtAreas, kVtZips}, Region{"ME", kMeAreas, kMeZips},
    Region{"CO", kCoAreas, kCoZips},
};

// Provinces: their area codes and the first letters of their postal codes.
constexpr std::array kOnAreas{W{"416"}, W{"613"}, W{"519"}, W{"705"}, W{"807"}};
constexpr std::array kOnLetters{W{"K"}, W{"L"}, W{"M"}, W{"N"}, W{"P"}};
constexpr std::array kQcAreas{W{"514"}, W{"418"}, W{"819"}};
constexpr std::array kQcLetters{W{"G"}, W{"H"}, W{"J"}};
constexpr std::array kBcAreas{W{"604"}};
constexpr std::array kBcLetters{W{"V"}};
constexpr std::array kAbAreas{W{"403"}};
constexpr std::array kAbLetters{W{"T"}};
constexpr std::array kMbAreas{W{"204"}};
constexpr std::array kMbLetters{W{"R"}};
constexpr std::array kSkAreas{W{"306"}};
constexpr std::array kSkLetters{W{"S"}};
constexpr std::array kNsAreas{W{"902"}};
constexpr std::array kNsLetters{W{"B"}};
constexpr std::array kNbAreas{W{"506"}};
constexpr std::array kNbLetters{W{"E"}};
constexpr std::array kNfAreas{W{"709"}};
constexpr std::array kNfLetters{W{"A"}};

constexpr std::array kProvinces{
    Region{"ON", kOnAreas, kOnLetters}, Region{"QC", kQcAreas, kQcLetters}, Region{"BC", kBcAreas, kBcLetters},
    Region{"AB", kAbAreas, kAbLetters}, Region{"MB", kMbAreas, kMbLetters}, Region{"SK", kSkAreas, kSkLetters},
    Region{"NS", kNsAreas, kNsLetters}, Region{"NB", kNbAreas, kNbLetters}, Region{"NF", kNfAreas, kNfLetters},
};

}  // namespace

std::span<const std::string_view> surnames() { return kSurnames; }
std::span<const std::string_view> givenNames() { return kGivenNames; }
std::span<const std::string_view> markedSurnames() { return kMarkedSurnames; }
std::span<const std::string_view> frenchCanadianSurnames() { return kFrenchCanadianSurnames; }
std::span<const std::string_view> businessWords() { return kBusinessWords; }
std::span<const std::string_view> sicCodes() { return kSicCodes; }
std::span<const std::string_view> businessTails() { return kBusinessTails; }
std::span<const std::string_view> streetNames() { return kStreetNames; }
std::span<const std::string_view> streetTypes() { return kStreetTypes; }
std::span<const std::string_view> canadianStreetTypes() { return kCanadianStreetTypes; }
std::span<const std::string_view> townNames() { return kTownNames; }
std::span<const std::string_view> townPrefixes() { return kTownPrefixes; }
std::span<const std::string_view> townSuffixes() { return kTownSuffixes; }
std::span<const std::string_view> suffixes() { return kSuffixes; }
std::span<const Region> states() { return kStates; }
std::span<const Region> provinces() { return kProvinces; }

}  // namespace vx::gen
