#include "infrastructure/impl_repositories/local_peripheral_repository_impl.h"

#include "domain/core/missing_register_id_error.h"
#include "infrastructure/impl_repositories/bound_list.h"
#include "platform/debug_log.h"

namespace pos {

std::vector<int64_t> LocalPeripheralRepositoryImpl::setDeviceLinkToPos(const std::vector<PeripheralDto>& peripherals,
                                                                       const std::string& posId) {
    if (posId.empty()) throw MissingRegisterIdError("setDeviceLinkToPos");
    peripherals_.insert(peripherals, true);

    // The stored row of each device, new or already known.
    std::vector<PeripheralDto> found;
    for (const auto& peripheral : peripherals) {
        Query query(peripherals_.columns());
        if (!peripheral.printerIdRM) {
            query.require("vendor_id").equals(peripheral.vendorIdRM.value_or(-1));
            query.require("product_id").equals(peripheral.productIdRM.value_or(-1));
        } else {
            query.require("printer_id").equals(*peripheral.printerIdRM);
        }
        for (auto& row : peripherals_.read(query)) found.push_back(std::move(row));
    }

    std::vector<PosPeripheralLinkDto> links;
    for (const auto& row : found) {
        PosPeripheralLinkDto link;
        link.peripheralIdRM = row.id();
        link.posIdRM = posId;
        link.printerIdRM = row.printerIdRM;
        link.productIdRM = row.productIdRM.value_or(-1);
        link.vendorIdRM = row.vendorIdRM.value_or(-1);
        links.push_back(std::move(link));
    }
    debugLog()->debug("setDeviceLinkToPos: {} -- {} -- {}", peripherals.size(), links.size(), found.size());

    std::vector<int64_t> linked;
    for (const auto& link : links_.insert(links, true)) linked.push_back(link.peripheralIdRM);
    return linked;
}

std::vector<PosPeripheralLinkDto> LocalPeripheralRepositoryImpl::getPosPeripheralLinkByPosId(const std::string& posId) {
    if (posId.empty()) return {};  // no register, no links; "" is no uuid
    Query query(links_.columns());
    query.require("pos_id").equals(posId);
    return links_.read(query);
}

std::vector<PeripheralDto> LocalPeripheralRepositoryImpl::peripheralsOf(
    const std::vector<PosPeripheralLinkDto>& links) {
    std::vector<int64_t> ids;
    for (const auto& link : links) ids.push_back(link.peripheralIdRM);
    Statement statement;
    statement.text = "SELECT * FROM peripheral WHERE id = ANY(" + boundList(statement, Json(ids), "bigint") + ")";
    return peripherals_.readStatement(statement);
}

std::vector<PeripheralDto> LocalPeripheralRepositoryImpl::getByPosId(const std::string& posId) {
    const auto links = getPosPeripheralLinkByPosId(posId);
    if (links.empty()) return {};
    return peripheralsOf(links);
}

std::vector<PeripheralDto> LocalPeripheralRepositoryImpl::getMatchDevices(const std::vector<PeripheralDto>& attached,
                                                                          const std::string& posId) {
    if (attached.empty() || posId.empty()) return {};
    // The attached devices travel as one list: USB devices by vendor and
    // product id, printers by printer id.
    Json usb = Json::array();
    Json printers = Json::array();
    for (const auto& device : attached) {
        if (device.printerIdRM) {
            printers.push_back(*device.printerIdRM);
        } else {
            usb.push_back(
                Json{{"vendor_id", device.vendorIdRM.value_or(-1)}, {"product_id", device.productIdRM.value_or(-1)}});
        }
    }
    Statement statement;
    statement.text = "SELECT l.* FROM pos_peripheral_link l WHERE l.pos_id = " + statement.bind(posId) + "::uuid AND (";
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

void LocalPeripheralRepositoryImpl::deletePosPeripheralLink(const std::string& posId) {
    if (posId.empty()) return;
    links_.remove(posId, "pos_id");
}

}  // namespace pos
