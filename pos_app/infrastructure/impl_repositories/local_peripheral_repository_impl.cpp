/*
 * Stores devices and links them to registers. Linking finds or creates the row of each device and
 * then writes one link per distinct row; the lookups go the other way, from a register's links to
 * the device rows. A device goes by its printer id if it has one, and otherwise by its vendor and
 * product ids. Links carry copies of these ids, so getMatchDevices can compare attached devices
 * with the links alone and reads the device table only for the hits.
 */
#include "infrastructure/impl_repositories/local_peripheral_repository_impl.h"

#include <algorithm>

#include "domain/core/missing_register_id_error.h"
#include "domain/core/state_error.h"
#include "infrastructure/impl_repositories/bound_list.h"
#include "infrastructure/impl_repositories/first_row.h"
#include "platform/debug_log.h"

namespace pos {

namespace {

// A missing value is bound as SQL NULL, which stays distinct from an empty text or a zero.
Json boundText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }
Json boundNumber(const std::optional<int64_t>& number) { return number ? Json(*number) : Json(nullptr); }

// The device as the log and a failure name it.
std::string nameOf(const PeripheralDto& peripheral) {
    // A printer reads like "Kitchen (P1)", another device like "Scanner (1208:514)", with -1 for
    // an id it does not have.
    if (peripheral.printerIdRM) return peripheral.nameRM.value_or("") + " (" + *peripheral.printerIdRM + ")";
    return peripheral.nameRM.value_or("") + " (" + std::to_string(peripheral.vendorIdRM.value_or(-1)) + ":" +
           std::to_string(peripheral.productIdRM.value_or(-1)) + ")";
}

}  // namespace

// Links all the devices to the register or throws; the answer holds the row ids of the linked
// devices. Rows are stored before links, so a throw halfway leaves earlier writes for the caller's
// transaction to undo.
std::vector<int64_t> LocalPeripheralRepositoryImpl::setDeviceLinkToPos(const std::vector<PeripheralDto>& peripherals,
                                                                       const std::string& posId) {
    // Both checks come before the first write, so a call without a register or without devices
    // changes nothing.
    if (posId.empty()) throw MissingRegisterIdError("setDeviceLinkToPos");
    if (peripherals.empty()) throw StateError("No values have been specified for update.");

    // The stored row of each device, known or new; a device that comes
    // twice, or two that stand for one row, are linked once.
    std::vector<PeripheralDto> found;
    for (const auto& peripheral : peripherals) {
        // Up to three steps for each device: look for its row, insert it, and look again, since an
        // insert that met a conflict answers no row.
        auto row = storedRowOf(peripheral);
        if (!row) row = firstRowOrNone(storeRow(peripheral));
        // Another register may have stored it in the meantime.
        if (!row) row = storedRowOf(peripheral);
        if (!row) throw StateError("setDeviceLinkToPos: " + nameOf(peripheral) + " could not be stored");
        // Rows are compared by their own id, not by the device's ids: devices whose rows are 4, 4
        // and 9 leave 4 and 9 in found.
        const bool known = std::any_of(found.begin(), found.end(),
                                       [&](const PeripheralDto& other) { return other.id() == row->id(); });
        if (!known) found.push_back(std::move(*row));
    }

    std::vector<PosPeripheralLinkDto> links;
    for (const auto& row : found) {
        PosPeripheralLinkDto link;
        // The link is filled from the stored row, not from the device passed in, so its ids are
        // those the table holds.
        link.peripheralIdRM = row.id();
        link.posIdRM = posId;
        link.printerIdRM = row.printerIdRM;
        // A missing id becomes -1, as getMatchDevices also sends it, so both sides compare as
        // numbers; a NULL would equal nothing in SQL.
        link.productIdRM = row.productIdRM.value_or(-1);
        link.vendorIdRM = row.vendorIdRM.value_or(-1);
        links.push_back(std::move(link));
    }
    debugLog()->debug("setDeviceLinkToPos: {} -- {} -- {}", peripherals.size(), links.size(), found.size());

    // Only the rows that the insert answers count as linked. With three links sent and two
    // answered, the error below reports 1 device.
    std::vector<int64_t> linked;
    for (const auto& link : links_.insert(links, true)) linked.push_back(link.peripheralIdRM);
    // Never told linked when it is not: the caller's transaction undoes the rest.
    if (linked.size() != links.size()) {
        throw StateError("setDeviceLinkToPos: " + std::to_string(links.size() - linked.size()) +
                         " of the devices were not linked");
    }
    return linked;
}

std::optional<PeripheralDto> LocalPeripheralRepositoryImpl::storedRowOf(const PeripheralDto& peripheral) {
    Query query(peripherals_.columns());
    // The printer id decides alone when there is one; vendor and product ids are then not looked
    // at.
    if (!peripheral.printerIdRM) {
        query.require("vendor_id").equals(peripheral.vendorIdRM.value_or(-1));
        query.require("product_id").equals(peripheral.productIdRM.value_or(-1));
    } else {
        query.require("printer_id").equals(*peripheral.printerIdRM);
    }
    // If several rows fit, the one with the lowest id is taken, so repeated calls agree on the
    // row.
    query.orderBy("id");
    query.limit = 1;
    return firstRowOrNone(peripherals_.read(query));
}

std::vector<PeripheralDto> LocalPeripheralRepositoryImpl::storeRow(const PeripheralDto& peripheral) {
    // The table keeps serial_number and manufacturer unique, yet a device is
    // known by its ids: a second device of one maker, or one whose serial
    // another device holds (many answer an empty one), is stored without
    // that value rather than not at all.
    Statement statement;
    // These two are bound first because the text uses each placeholder twice: once in the EXISTS
    // test and once as the value to store.
    const auto serial = statement.bind(boundText(peripheral.serialNumberRM));
    const auto maker = statement.bind(boundText(peripheral.manufacturerRM));
    // If a stored row already has the same manufacturer, the new row gets NULL there, and a unique
    // column accepts many NULLs. A serial or maker that is NULL to begin with matches no row in
    // the EXISTS test and is stored as NULL. On a remaining conflict nothing is inserted and no
    // error is raised, which is why setDeviceLinkToPos looks the device up again.
    statement.text =
        "INSERT INTO peripheral (name, vendor_id, product_id, serial_number, manufacturer, printer_id)"
        " SELECT " +
        statement.bind(peripheral.nameRM.value_or("")) + "::varchar, " +
        statement.bind(boundNumber(peripheral.vendorIdRM)) + "::int8, " +
        statement.bind(boundNumber(peripheral.productIdRM)) + "::int8, " +
        "CASE WHEN EXISTS (SELECT 1 FROM peripheral WHERE serial_number = " + serial + "::varchar) THEN NULL ELSE " +
        serial + "::varchar END, " + "CASE WHEN EXISTS (SELECT 1 FROM peripheral WHERE manufacturer = " + maker +
        "::varchar) THEN NULL ELSE " + maker + "::varchar END, " + statement.bind(boundText(peripheral.printerIdRM)) +
        "::varchar ON CONFLICT DO NOTHING";
    debugLog()->debug("insert: {}", statement.text);
    return peripherals_.readStatement(statement, fields<PeripheralDto>());
}

std::vector<PosPeripheralLinkDto> LocalPeripheralRepositoryImpl::getPosPeripheralLinkByPosId(const std::string& posId) {
    if (posId.empty()) return {};  // no register, no links; "" is no uuid
    Query query(links_.columns());
    query.require("pos_id").equals(posId);
    return links_.read(query);
}

// One query reads the rows of all the links. A row comes back once even if several links name it,
// an id without a row is passed over, and the order need not be that of the links.
std::vector<PeripheralDto> LocalPeripheralRepositoryImpl::peripheralsOf(
    const std::vector<PosPeripheralLinkDto>& links) {
    std::vector<int64_t> ids;
    for (const auto& link : links) ids.push_back(link.peripheralIdRM);
    Statement statement;
    statement.text = "SELECT * FROM peripheral WHERE id = ANY(" + boundList(statement, Json(ids), "bigint") + ")";
    return peripherals_.readStatement(statement);
}

std::vector<PeripheralDto> LocalPeripheralRepositoryImpl::getByPosId(const std::string& posId) {
    // An empty register id gives no links, so it ends in the empty answer below without a query.
    const auto links = getPosPeripheralLinkByPosId(posId);
    if (links.empty()) return {};
    return peripheralsOf(links);
}

// Tells which of the attached devices are already linked to this register. The answer holds the
// stored rows, not the objects passed in, and an attached device without a link is left out.
std::vector<PeripheralDto> LocalPeripheralRepositoryImpl::getMatchDevices(const std::vector<PeripheralDto>& attached,
                                                                          const std::string& posId) {
    if (attached.empty() || posId.empty()) return {};
    // The attached devices travel as one list: USB devices by vendor and
    // product id, printers by printer id.
    Json usb = Json::array();
    Json printers = Json::array();
    for (const auto& device : attached) {
        // The same precedence as in storedRowOf: a device with a printer id is matched by that id
        // only.
        if (device.printerIdRM) {
            printers.push_back(*device.printerIdRM);
        } else {
            usb.push_back(
                Json{{"vendor_id", device.vendorIdRM.value_or(-1)}, {"product_id", device.productIdRM.value_or(-1)}});
        }
    }
    // With a USB device 1208:514 and a printer "P1" attached, a link of this register fits if it
    // holds both numbers or that printer id. A kind with no attached device adds an empty list,
    // which fits no link.
    Statement statement;
    statement.text = "SELECT l.* FROM pos_peripheral_link l WHERE l.pos_id = " + statement.bind(posId) + "::uuid AND (";
    // The ids are compared as pairs. Two separate lists would also accept the vendor of one device
    // together with the product of another.
    statement.text += "EXISTS (SELECT 1 FROM jsonb_to_recordset(" + statement.bind(usb.dump()) +
                      "::jsonb) AS d(vendor_id bigint, product_id bigint) "
                      "WHERE d.vendor_id = l.vendor_id AND d.product_id = l.product_id)";
    statement.text += " OR l.printer_id = ANY(" + boundList(statement, printers, "text") + "))";
    const auto links = links_.readStatement(statement);
    std::string listed;
    for (const auto& link : links) listed += link.posIdRM + " -- " + std::to_string(link.peripheralIdRM) + "; ";
    debugLog()->debug("posPeripheralLinks: {}", listed);
    if (links.empty()) return {};
    return peripheralsOf(links);
}

// Removes the links of the register only; the device rows stay and can be linked again.
void LocalPeripheralRepositoryImpl::deletePosPeripheralLink(const std::string& posId) {
    if (posId.empty()) return;
    links_.remove(posId, "pos_id");
}

}  // namespace pos
