#include "SuiteMessages.h"

namespace qvn {

const std::vector<TSuiteMessage>& SuiteMessages()
{
    // Built once on the first call as a function-local static and returned by reference for the
    // rest of the program. The English texts keep the printf placeholders of the Chinese in the
    // same order, so one argument list fills either, as in W 000002 with %s, %d, %d.
    static const std::vector<TSuiteMessage> messages = {
        {"E", "000005", u8"日期格式不正确!", u8"The date is not valid!"},
        {"E", "000006", u8"无法连接应用服务器!", u8"Cannot connect to the application server!"},
        {"E", "000013", u8"作业提交失败! %s", u8"The job could not be submitted! %s"},
        {"E", "000015", u8"读取服务器配置文件失败!", u8"Cannot read the server configuration file!"},
        {"E", "000016", u8"读取客户端配置文件失败!", u8"Cannot read the client configuration file!"},
        {"E", "000030", u8"打印日期处理失败! %s", u8"The print date cannot be packed! %s"},
        {"E", "000036", u8"程序模块与窗体不符!", u8"The program module does not match the form!"},
        {"E", "000037", u8"必填栏位不可空白!", u8"A required field is empty!"},
        {"E", "000038", u8"调用参数不足!", u8"Too few start parameters!"},
        {"E", "100082", u8"%s不可早于%s!", u8"%s may not be earlier than %s!"},
        {"E", "200825", u8"起始年月不可小于或等于已结账年月! %s",
         u8"The start month may not be at or before the closed month! %s"},
        {"I", "000003", u8"程序未定义作业参数! %s", u8"The program declares no job parameters! %s"},
        {"I", "000004", u8"作业已提交, 作业编号: %s", u8"The job was submitted, ticket: %s"},
        {"I", "000011", u8"打印日期", u8"Print date"},
        {"R", "200235", u8"方案条件套用失败!", u8"The scheme could not be applied!"},
        {"W", "000002", u8"%s的个数(%d)与实际个数(%d)不符!", u8"%s: %d expected, %d found!"},
        {"W", "000003", u8"%s(共%d个)的第%d个没有值!", u8"%s (%d in all): item %d has no value!"},
        {"W", "000014", u8"执行参数指定的元件不存在或不适用!", u8"The run values name a missing or unsuitable control!"},
    };
    return messages;
}

}  // namespace qvn
